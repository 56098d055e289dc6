# Shared by fuzz/build-and-run.sh and fuzz/run-long: the clang build of the fuzz targets and
# one target's run. Sourced, not run.
#
# A build folder holds build/ (the CMake build), corpus/<target>/ (the corpus each run grows,
# on top of the committed seeds in fuzz/corpus/<target>/), findings/<target>/ (inputs that
# crashed, hung or leaked) and logs/<target>.log.

trazel_fuzz_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Configures and builds the whole project with clang into "$1/build", warnings as errors, and
# lists the fuzz targets in trazel_fuzz_targets. The tests and benchmarks are built too (not
# run): this is the build that keeps all of the project warning-free under clang.
trazel_fuzz_build() {
    local out=$1
    local jobs=${TRAZEL_JOBS:-$(nproc 2>/dev/null || echo 2)}
    cmake -S "$trazel_fuzz_root" -B "$out/build" -DCMAKE_CXX_COMPILER="${CXX_FUZZ:-clang++}" \
        -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DTRAZEL_FUZZ=ON \
        -DTRAZEL_WERROR=ON -DTRAZEL_TESTS=ON -DTRAZEL_BENCH=ON >/dev/null
    cmake --build "$out/build" -j "$jobs"
    trazel_fuzz_targets=()
    local source name
    for source in "$trazel_fuzz_root"/fuzz/*Fuzz.cpp; do
        name=$(basename "$source" Fuzz.cpp)
        trazel_fuzz_targets+=("$name")
    done
}

# Runs target "$1" of build folder "$2" for "$3" seconds; its output goes to the log. The
# status is non-zero when the run found something.
trazel_fuzz_run() {
    local name=$1 out=$2 seconds=$3
    local options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096
                   -print_final_stats=1 -artifact_prefix="$out/findings/$name/")
    local dict="$trazel_fuzz_root/fuzz/$name.dict"
    [ -f "$dict" ] && options+=(-dict="$dict")
    # A data file longer than a few lines finds nothing that a short one does not.
    [ "$name" = ReadDataFile ] && options+=(-max_len=2048)
    mkdir -p "$out/corpus/$name" "$out/findings/$name" "$out/logs"
    local seeds=()
    [ -d "$trazel_fuzz_root/fuzz/corpus/$name" ] && seeds+=("$trazel_fuzz_root/fuzz/corpus/$name")
    ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:strict_string_checks=1} \
    LSAN_OPTIONS="suppressions=$trazel_fuzz_root/scripts/lsan.supp:print_suppressions=0" \
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
        "$out/build/fuzz_$name" "${options[@]}" "$out/corpus/$name" "${seeds[@]}" \
        >"$out/logs/$name.log" 2>&1
}

# One line about a finished run: executions, coverage and features, and what it found.
trazel_fuzz_summary() {
    local name=$1 out=$2 status=$3
    local log="$out/logs/$name.log"
    local runs cov ft found
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
    ft=$(grep -o 'ft: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
    if [ "$status" -eq 0 ]; then
        found="nothing"
    else
        found="FOUND (status $status): $(ls "$out/findings/$name" 2>/dev/null | tr '\n' ' ')"
        found+="see $log"
    fi
    printf '%-14s %12s runs  cov %6s  ft %7s  %s\n' \
        "$name" "${runs:-?}" "${cov:-?}" "${ft:-?}" "$found"
}
