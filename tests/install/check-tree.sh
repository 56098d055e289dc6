#!/usr/bin/env bash
# Checks an installed tree of Trazel, as `cmake --install` with DESTDIR or the Debian package
# lays it out under PREFIX:
# - the program, executable;
# - the desktop entry, clean for desktop-file-validate (hints count: they point at a menu
#   that would list us twice), starting that program with the chosen file, with an icon name
#   that the installed icons answer to;
# - the icon in the two sizes of the icon theme, PNGs of those sizes;
# - the manual page, which groff formats without a warning and whose NAME line whatis reads.
#
#   check-tree.sh TREE PREFIX
set -u
tree=$1 prefix=$2
root="$tree$prefix"
failed=0
fail() { echo "FAIL: $*"; failed=1; }

for tool in desktop-file-validate groff lexgrog; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/deps.sh installs it)"; exit 1; }
done

program="$root/bin/trazel"
if [ -f "$program" ] && [ -x "$program" ]; then echo "ok: bin/trazel"; else fail "no executable $program"; fi

entry="$root/share/applications/trazel.desktop"
if [ ! -f "$entry" ]; then
  fail "no desktop entry at $entry"
else
  if out=$(desktop-file-validate "$entry" 2>&1) && [ -z "$out" ]; then
    echo "ok: desktop-file-validate has nothing to say"
  else
    fail "desktop-file-validate: $out"
  fi
  exec_line=$(sed -n 's/^Exec=//p' "$entry")
  read -r exec_program exec_args <<<"$exec_line"
  [ -x "$root/bin/$exec_program" ] || fail "the entry runs '$exec_program', which is not in bin/"
  # Without a file field code the desktop cannot hand the entry a file to open.
  [[ " $exec_args " == *" %f "* || " $exec_args " == *" %F "* ]] ||
    fail "the entry's Exec line '$exec_line' takes no file"
  icon=$(sed -n 's/^Icon=//p' "$entry")
  for size in 16 32; do
    png="$root/share/icons/hicolor/${size}x${size}/apps/$icon.png"
    if [ ! -f "$png" ]; then fail "no ${size}x${size} icon '$icon' at $png"; continue; fi
    # PNG signature, then the IHDR chunk: width and height as 4-byte big-endian numbers.
    read -r -a head < <(od -An -v -tu1 -N24 "$png" | tr -s ' \n' ' ')
    width=$(( head[16] << 24 | head[17] << 16 | head[18] << 8 | head[19] ))
    height=$(( head[20] << 24 | head[21] << 16 | head[22] << 8 | head[23] ))
    if [ "${head[1]}${head[2]}${head[3]}" != "807871" ]; then fail "$png is not a PNG"
    elif [ "$width" -ne "$size" ] || [ "$height" -ne "$size" ]; then
      fail "$png is ${width}x${height}"
    else echo "ok: ${size}x${size} icon '$icon'"; fi
  done
fi

page="$root/share/man/man1/trazel.1.gz"
if [ ! -f "$page" ]; then
  fail "no manual page at $page"
else
  if ! warnings=$(zcat "$page" | groff -man -Tutf8 -ww -z 2>&1) || [ -n "$warnings" ]; then
    fail "groff on the manual page: $warnings"
  else
    echo "ok: the manual page formats without a warning"
  fi
  whatis=$(lexgrog "$page" 2>&1)
  if [[ "$whatis" == *"trazel - "* ]]; then echo "ok: whatis reads the NAME line"
  else fail "whatis cannot read the page's NAME line: $whatis"; fi
fi
exit $failed
