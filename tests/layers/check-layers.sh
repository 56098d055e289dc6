#!/usr/bin/env bash
# Checks what the build promises about the layers beyond what layer_fence compiles:
# - every include of the program's sources is spelled from the top of the tree ("plot/X.h"),
#   never from the including file ("X.h", "../graph/Y.h"): such a spelling is found next to
#   the file itself, past the include views, so the fence would not see it;
# - the shipped program holds no symbol of the test-input robot.
#
#   check-layers.sh SOURCE_ROOT PROGRAM
set -u
root=$1 program=$2
failed=0

cd "$root" || exit 1
mapfile -t sources < <(find app graph plot data platform -name '*.cpp' -o -name '*.h' | sort)
quoted='^[[:space:]]*#[[:space:]]*include[[:space:]]*"'
from_top="${quoted}(app|graph|plot|data|platform)/[^\"]*\""
bad=$(grep -nHE "$quoted" "${sources[@]}" | grep -vE ":[0-9]+:${from_top:1}"
      grep -nHE "${quoted}[^\"]*\.\./" "${sources[@]}")
if [ -n "$bad" ]; then
    echo "FAIL: includes not spelled from the top of the tree (as \"layer/File.h\"):"
    echo "$bad" | sed 's/^/    /'
    failed=1
else
    echo "ok: every include of the program is spelled from the top of the tree"
fi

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
