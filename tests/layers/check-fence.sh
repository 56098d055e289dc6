#!/usr/bin/env bash
# Compiles each row of the fence table (tests/layers/fence.txt) as a tiny source against one
# layer's flags, as the build writes them to FLAGS_DIR/<layer>.flags (one argument a line),
# and holds the result to the row: a "fail" row passes only when the compile stops because
# that row's header is not found, an "ok" row only when it compiles. A fail row must name a
# header that exists (a file of the tree, or a <header> an ok row reaches), so that a renamed
# header cannot leave a row that passes for nothing.
#
#   check-fence.sh TABLE FLAGS_DIR CXX SOURCE_ROOT
set -u
table=$1 flags_dir=$2 cxx=$3 root=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
jobs=${TRAZEL_JOBS:-$(nproc 2>/dev/null || echo 2)}

layers=() expects=() includes=() statements=()
while IFS= read -r line || [ -n "$line" ]; do
    line=${line%%#*}
    read -r layer expect include statement <<<"$line"
    [ -n "${layer:-}" ] || continue
    if [ -z "${include:-}" ] || { [ "$expect" != ok ] && [ "$expect" != fail ]; }; then
        echo "FAIL: a row of $table does not read as: layer ok|fail include [statement]: $line"
        exit 1
    fi
    if [ ! -f "$flags_dir/$layer.flags" ]; then
        echo "FAIL: the build writes no flags for the layer '$layer' ($flags_dir/$layer.flags)"
        exit 1
    fi
    layers+=("$layer") expects+=("$expect") includes+=("$include") statements+=("${statement:-}")
done <"$table"
[ ${#layers[@]} -gt 0 ] || { echo "FAIL: no rows in $table"; exit 1; }

compile() {
    local i=$1 flags
    mapfile -t flags <"$flags_dir/${layers[i]}.flags"
    printf '#include %s\n\nvoid TrazelFenceProbe()\n{\n    %s\n}\n' \
        "${includes[i]}" "${statements[i]}" >"$work/row$i.cpp"
    # In the C locale: the reason a row stops is read from the compiler's own words.
    LC_ALL=C "$cxx" "${flags[@]}" -fsyntax-only "$work/row$i.cpp" >"$work/row$i.out" 2>&1
    echo $? >"$work/row$i.status"
}

# The rows are independent compiles; run them side by side.
for i in "${!layers[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
    compile "$i" &
done
wait

reached=()
for i in "${!layers[@]}"; do
    [ "${expects[i]}" = ok ] && reached+=("${includes[i]}")
done

failed=0
for i in "${!layers[@]}"; do
    layer=${layers[i]} include=${includes[i]}
    status=$(cat "$work/row$i.status")
    what="$layer: #include $include"
    if [ "${expects[i]}" = ok ]; then
        if [ "$status" -eq 0 ]; then
            echo "ok: compiles    $what"
        else
            echo "FAIL: does not compile, but must: $what"; sed 's/^/    /' "$work/row$i.out"
            failed=1
        fi
        continue
    fi
    header=${include:1:${#include}-2}
    if [ "${include:0:1}" = '"' ] && [ ! -f "$root/$header" ]; then
        echo "FAIL: $header is no file of the tree; the row guards nothing: $what"; failed=1
    elif [ "${include:0:1}" = '<' ] && ! printf '%s\n' "${reached[@]}" |
        grep -qxF "$include"; then
        echo "FAIL: no ok row reaches $include; the row guards nothing: $what"; failed=1
    elif [ "$status" -eq 0 ]; then
        echo "FAIL: compiles, against the arrows: $what"; failed=1
    elif grep -F -- "$header" "$work/row$i.out" |
        grep -qE 'No such file or directory|file not found'; then
        echo "ok: not found   $what"
    else
        echo "FAIL: does not compile, but for another reason than the fence: $what"
        sed 's/^/    /' "$work/row$i.out"
        failed=1
    fi
done
exit "$failed"
