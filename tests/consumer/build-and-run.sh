#!/usr/bin/env bash
# Configures and builds the consumer project (only its program and what that needs) with the
# given compiler, then runs it on the sample data.
#
#   tests/consumer/build-and-run.sh BUILD_FOLDER [CXX]
#
# TRAZEL_JOBS sets the build's parallel jobs (default: the number of processors).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
cxx=${2:-c++}
jobs=${TRAZEL_JOBS:-$(nproc 2>/dev/null || echo 2)}

cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
cmake --build "$build" --target consumer -j "$jobs"
"$build/consumer" "$here/../../examples/vexolin.dat"
