#!/usr/bin/env bash
# Fails when a C++ file of the tree is not as clang-format lays it out with the tree's
# .clang-format, and names the files that differ and the clang-format that judged them.
#
#   check-format.sh SOURCE_ROOT
#
# The tree is kept in clang-format 14's layout (Debian 12's; scripts/deps.sh installs it), so
# clang-format-14 is taken before a plain clang-format; TRAZEL_CLANG_FORMAT names another.
# Without any, the check is skipped (exit 77), except on CI (CI set in the environment),
# where a missing tool must not pass for a formatted tree.
set -u
root=$1
cd "$root" || exit 1

tool=${TRAZEL_CLANG_FORMAT:-}
if [ -z "$tool" ]; then
    tool=$(command -v clang-format-14 || command -v clang-format || true)
fi
if [ -z "$tool" ] || ! "$tool" --version >/dev/null 2>&1; then
    echo "clang-format is not installed (scripts/deps.sh installs it); nothing was checked."
    [ -n "${CI:-}" ] && exit 1
    exit 77
fi
echo "clang-format: $tool ($("$tool" --version))"

mapfile -t files < <(find app graph plot data platform tests bench fuzz tools \
                          \( -name '*.cpp' -o -name '*.h' \) -type f | LC_ALL=C sort)
# One run over all files; each place that differs is a diagnostic that starts with its file.
out=$("$tool" --style=file --dry-run --Werror "${files[@]}" 2>&1)
status=$?
mapfile -t differ < <(sed -nE 's/^([^:]+):[0-9]+:[0-9]+: (warning|error): .*clang-format-violations.*/\1/p' \
                          <<<"$out" | LC_ALL=C sort -u)
if [ "$status" -eq 0 ]; then
    echo "ok: all ${#files[@]} files are formatted"
    exit 0
fi
if [ ${#differ[@]} -eq 0 ]; then
    echo "FAIL: clang-format stopped without naming a file that differs:"; echo "$out"
    exit 1
fi
echo "FAIL: ${#differ[@]} of ${#files[@]} files differ from clang-format's layout:"
printf '    %s\n' "${differ[@]}"
echo "Format them with: $tool -i FILE... (from $root)"
exit 1
