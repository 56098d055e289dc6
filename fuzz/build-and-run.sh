#!/usr/bin/env bash
# Builds every fuzz target with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer,
# the whole core instrumented) and runs them one after another for a while each.
#
#   fuzz/build-and-run.sh SECONDS [BUILD_FOLDER]
#   fuzz/build-and-run.sh BUILD_FOLDER SECONDS
#
# BUILD_FOLDER (default /tmp/trazel-fuzz) gets the build, the growing corpora, the logs and any
# finding (see fuzz/fuzz-common.sh). The exit code is non-zero when the build fails or a run
# finds a fault. For a long run of all targets at once: fuzz/run-long.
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
source "$(dirname "$0")/fuzz-common.sh"

trazel_fuzz_build "$out"
failed=0
for name in "${trazel_fuzz_targets[@]}"; do
    status=0
    trazel_fuzz_run "$name" "$out" "$seconds" || status=$?
    trazel_fuzz_summary "$name" "$out" "$status"
    [ "$status" -eq 0 ] || failed=1
done
exit "$failed"
