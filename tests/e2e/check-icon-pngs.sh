#!/usr/bin/env bash
# Writes the desktop icon PNGs with the build's own tool and compares every pixel with the
# character art of the icon resource in app/Icon.cpp: the installed icon must be the picture
# the program shows. Exit 77 (skipped) without ImageMagick.
#
#   check-icon-pngs.sh <trazel_icon_pngs tool>
set -euo pipefail
tool=$1
command -v convert >/dev/null 2>&1 || { echo "SKIP: ImageMagick's convert not found"; exit 77; }
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
icon_source="$here/../../app/Icon.cpp"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$tool" "$work"

failed=0
for size in 16 32; do
  png="$work/${size}x${size}/apps/trazel.png"
  [ -f "$png" ] || { echo "FAIL: $png was not written"; failed=1; continue; }
  # The art rows of this size, one line each.
  sed -n "/kArt${size}\[${size}\] = {/,/^};/p" "$icon_source" | grep -o '"[^"]*"' | tr -d '"' \
    > "$work/art$size"
  convert "$png" -depth 8 txt:- > "$work/png$size.txt"
  awk -v size="$size" '
    FNR == NR { art[FNR - 1] = $0; next }
    /^#/ { split($0, h, /[:,]/); width = h[2] + 0; height = h[3] + 0; next }
    {
      split($1, xy, /[,:]/); x = xy[1] + 0; y = xy[2] + 0
      gsub(/[()]/, "", $2); n = split($2, c, ",")
      got = c[1] "," c[2] "," c[3] (n > 3 ? "," c[4] : ",255")
      ch = substr(art[y], x + 1, 1)
      want = ch == "." ? "0,0,0,255" : ch == "G" ? "0,200,0,255" : \
             ch == "Y" ? "255,255,0,255" : ch == "W" ? "255,255,255,255" : "?"
      if (got != want) { bad++; if (bad <= 5) printf "  (%d,%d) is %s, the art says %s\n", x, y, got, want }
      seen++
    }
    END {
      if (width != size || height != size) { printf "FAIL: %dx%d image, expected %dx%d\n", width, height, size, size; exit 1 }
      if (length(art) != size) { printf "FAIL: found %d art rows for size %d\n", length(art), size; exit 1 }
      if (seen != size * size || bad) { printf "FAIL: %d of %d pixels differ from the art\n", bad, seen; exit 1 }
      printf "ok: %dx%d icon matches the resource\n", size, size
    }' "$work/art$size" "$work/png$size.txt" || failed=1
done
exit $failed
