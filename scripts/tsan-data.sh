#!/usr/bin/env bash
# Builds the reader's layer and its tests with ThreadSanitizer (tests/tsan, no Qt) and runs
# them: the parallel reader's tests read files on several threads with chunks of a few bytes,
# so every hand-over between the threads is exercised. Any report fails the run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/tsan}"
jobs="${TRAZEL_JOBS:-4}"
cmake -S "$root/tests/tsan" -B "$build" -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" -j "$jobs"
# Some kernels map programs where the sanitizer's shadow memory cannot live; without address
# space randomisation it always can.
run=("$build/test_data_tsan")
if ! "${run[@]}" --gtest_list_tests >/dev/null 2>&1 && command -v setarch >/dev/null; then
  run=(setarch "$(uname -m)" -R "${run[@]}")
fi
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1" "${run[@]}"
