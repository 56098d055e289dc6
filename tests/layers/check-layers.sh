#!/usr/bin/env bash
# Checks what the build promises about the layers:
# - a Qt header is found only where Qt is linked: the probe that includes <QString> compiles
#   against Qt itself and fails against each of the other layers, for want of the header;
# - the shipped program holds no symbol of the test-input robot.
#
#   check-layers.sh CMAKE BUILD_DIR PROGRAM LAYER...
set -u
cmake=$1 build=$2 program=$3
shift 3
failed=0

if ! out=$("$cmake" --build "$build" --target trazel_probe_qt 2>&1); then
    echo "the probe does not compile even against Qt:"; echo "$out"; exit 1
fi
for layer in "$@"; do
    if out=$("$cmake" --build "$build" --target "trazel_probe_$layer" 2>&1); then
        echo "FAIL: a Qt header compiles against the $layer layer"; failed=1
    elif ! grep -q 'QString: No such file' <<<"$out"; then
        echo "FAIL: the $layer probe failed for another reason:"; echo "$out"; failed=1
    else
        echo "ok: no Qt header in reach of the $layer layer"
    fi
done

if ! command -v nm >/dev/null; then
    echo "nm is missing (binutils)"; exit 1
fi
robot=$(nm -C "$program" | grep -c 'testinput::')
if [ "$robot" -ne 0 ]; then
    echo "FAIL: the program holds $robot symbols of the test-input robot"; failed=1
else
    echo "ok: the program holds nothing of the test-input robot"
fi
exit "$failed"
