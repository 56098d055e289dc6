#!/usr/bin/env bash
# Builds the data file reader's fuzz target with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs it for a while.
#
#   fuzz/build-and-run.sh SECONDS [BUILD_FOLDER]
#   fuzz/build-and-run.sh BUILD_FOLDER SECONDS
#
# BUILD_FOLDER (default /tmp/trazel-fuzz) gets the program, its growing corpus and any
# crashing input. The exit code is non-zero when the build fails or the run finds a fault.
set -euo pipefail

usage="usage: fuzz/build-and-run.sh SECONDS [BUILD_FOLDER]"
is_count() { [[ $1 =~ ^[0-9]+$ ]]; }
if [ $# -ge 1 ] && is_count "$1"; then
    seconds=$1
    out=${2:-/tmp/trazel-fuzz}
elif [ $# -eq 2 ] && is_count "$2"; then
    out=$1
    seconds=$2
else
    echo "$usage" >&2
    exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
cxx=${CXX_FUZZ:-clang++}

mkdir -p "$out/corpus" "$out/findings"
"$cxx" -std=c++20 -O1 -g -Wall -Wextra \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -ffp-contract=off \
    -I"$root" \
    "$root/fuzz/ReadDataFileFuzz.cpp" "$root"/data/*.cpp \
    -o "$out/ReadDataFileFuzz"

# A few seeds so that the run starts from files shaped like data files.
if [ -z "$(ls -A "$out/corpus")" ]; then
    printf 'Time Volt\n1 2\n3 4\n' > "$out/corpus/whitespace"
    printf 'x,y\r\n1.5,2e3\r\n-3 , .4\r\n' > "$out/corpus/comma-crlf"
    printf '1\t2\n3\t\t4\n\t5\t6\n' > "$out/corpus/tab"
    printf -- '---- ----\n1998\n1e 2\n1e39 -1e-50\n' > "$out/corpus/edges"
    printf '\xef\xbb\xbf1 2\r\n3 4\n' > "$out/corpus/utf8-mark"
    printf '\xff\xfe1\x00 \x002\x00\r\x00\n\x00x\x00\x00\xd8\n\x00' > "$out/corpus/utf16"
fi

exec "$out/ReadDataFileFuzz" -max_total_time="$seconds" -max_len=2048 -timeout=10 \
    -dict="$root/fuzz/ReadDataFile.dict" -artifact_prefix="$out/findings/" \
    -print_final_stats=1 "$out/corpus"
