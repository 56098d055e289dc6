#!/usr/bin/env bash
# The program's command line, run as a user runs it: each row starts the built program with
# its arguments and checks the exit status, stdout and stderr. The rows that must not need a
# window system run with no display and no Qt platform at all. The rows that open the window
# run on Qt's offscreen platform; once the program has said what it read, the window's run
# is under way, and the test ends it with SIGTERM, the end a desktop session gives it.
#
#   run-command-line.sh <trazel binary>
set -uo pipefail

trazel=$1
# The tree this script is in, for the manual page and the README.
source_root="$(cd "$(dirname "$0")/../.." && pwd)"
export LC_ALL=C.UTF-8
work="$(mktemp -d)"
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  wait 2>/dev/null
  umount "$work/full" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# Qt warns on stderr without a runtime folder; the rows expect stderr to hold only our lines.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The user's kept preferences play no part: the runs keep theirs in a folder of their own.
export XDG_CONFIG_HOME="$work/config"
cd "$work" || exit 1

printf 'x y\n1 2\n3 4\n' > good.dat
printf 'no numbers here\n' > words.dat
{ echo "n y"; seq 1 12000 | awk '{ print $1, -$1 }'; } > big.dat
mkfifo pipe.dat
mkdir folder.dat
long="$(printf 'x%.0s' $(seq 200))"
: > "$long" 2>/dev/null || true  # a 200-character name may not fit the file system; no matter

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

usage_first='Usage: trazel [OPTIONS] [FILE]'

# Compares what a run left in out, err and status with the row's expectations:
#   check NAME STATUS STDOUT_FIRST_LINE STDERR_FIRST_LINE [USAGE_ON_STDERR]
# An empty expected first line means that the stream must be empty.
check() {
  local name=$1 status=$2 out_first=$3 err_first=$4 usage_on_stderr=${5:-}
  local got_status got_out got_err
  got_status=$(cat status)
  got_out=$(head -n1 out)
  got_err=$(head -n1 err)
  [ "$got_status" = "$status" ] || fail "$name: status $got_status, expected $status"
  if [ -z "$out_first" ]; then
    [ -s out ] && fail "$name: stdout should be empty, holds: $(head -c 300 out)"
  else
    [ "$got_out" = "$out_first" ] || fail "$name: stdout begins '$got_out', expected '$out_first'"
  fi
  if [ -z "$err_first" ]; then
    [ -s err ] && fail "$name: stderr should be empty, holds: $(head -c 300 err)"
  else
    [ "$got_err" = "$err_first" ] || fail "$name: stderr begins '$got_err', expected '$err_first'"
    if [ -n "$usage_on_stderr" ]; then
      [ "$(sed -n 2p err)" = "$usage_first" ] || fail "$name: the usage does not follow on stderr"
    else
      [ "$(wc -l < err)" = 1 ] || fail "$name: stderr holds more than one line: $(cat err)"
    fi
  fi
  echo "ok: $name"
}

# Runs the program with no window system: no display, no platform named. The deadline only
# keeps a hang from stalling the suite.
run_headless() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 60 "$trazel" "$@" >out 2>err
  echo $? > status
}

# --- Answered without a window -----------------------------------------------------------
for flag in -h --help; do
  run_headless "$flag"
  check "$flag" 0 "$usage_first" ""
  grep -q -- '-v, -V, --version' out || fail "$flag: the usage does not list the version option"
done
for flag in -v -V --version; do
  run_headless "$flag"
  check "$flag" 0 "Trazel 1.0.0.1" ""
  [ "$(wc -l < out)" = 1 ] || fail "$flag: stdout holds more than the version line"
done
run_headless --frobnicate
check "unknown option" 2 "" "trazel: Unknown option '--frobnicate'." usage
run_headless -x good.dat
check "unknown one-letter option" 2 "" "trazel: Unknown option '-x'." usage
run_headless good.dat -style
check "Qt option without its value" 2 "" "trazel: Missing value after '-style'." usage
run_headless good.dat missing.dat
check "a second file missing" 1 "" "trazel: cannot read missing.dat: No such file or directory"
# A start range the range boxes would not take is refused before any window, as a wrong
# option is.
run_headless --xrange 12 good.dat
check "range without a colon" 2 "" "trazel: --xrange '12': expected MIN:MAX" usage
run_headless --time-format '%Q' good.dat
check "time format the readers do not know" 2 "" "trazel: bad --time-format '%Q': the time format's %Q is none this reader knows"
run_headless --dot-size 4 good.dat
check "dot size beyond 3" 2 "" "trazel: bad --dot-size '4': 1, 2 or 3 pixels" usage
run_headless --dot-size two good.dat
check "dot size not a number" 2 "" "trazel: bad --dot-size 'two': 1, 2 or 3 pixels" usage
run_headless --logy --yrange -3:nan good.dat
check "range end not a number" 2 "" "trazel: --yrange '-3:nan': 'nan' is not a finite number" usage
run_headless --yrange=1e39:2 good.dat
check "range end beyond a float" 2 "" "trazel: --yrange '1e39:2': '1e39' is not a finite number" usage
run_headless --xrange "" good.dat
check "empty range" 2 "" "trazel: --xrange '': expected MIN:MAX" usage
run_headless good.dat --yrange
check "range without its value" 2 "" "trazel: Missing value after '--yrange'." usage
run_headless missing.dat
check "missing file" 1 "" "trazel: cannot read missing.dat: No such file or directory"
run_headless folder.dat
check "directory" 1 "" "trazel: cannot read folder.dat: Is a directory"
# A FIFO or a device named as FILE is read as a stream, to its end: the window's start needs
# its desktop, as any start does.
run_headless pipe.dat
check "FIFO" 1 "" "Trazel needs a graphical desktop: run it from a desktop session, or under Xvfb with xvfb-run -a trazel."
run_headless "$long"
check "200-character name" 1 "" "trazel: cannot read $long: the name is longer than 199 characters"
run_headless ""
check "empty name" 1 "" "trazel: cannot read : No such file or directory"
# A good file still needs a desktop; the program says so instead of Qt's abort.
run_headless good.dat
check "good file, no display" 1 "" \
  "Trazel needs a graphical desktop: run it from a desktop session, or under Xvfb with xvfb-run -a trazel."

# --- The option lists agree -------------------------------------------------------------
# The usage, the manual page's OPTIONS and the README's command-line section name the same
# options, each with the same value name. Spellings are compared one name at a time:
# "-o, --export PATH" is "-o PATH" and "--export PATH".

# Lines of "A, B VALUE" -> one "name VALUE" a name; a name without a value of its own takes
# the one after the last.
one_spelling_a_name() {
  awk -F', ' '{
    value = ""
    if (index($NF, " ")) value = substr($NF, index($NF, " "))
    for (i = 1; i <= NF; i++) {
      name = $i; sub(/ .*/, "", name)
      own = index($i, " ") ? substr($i, index($i, " ")) : value
      print name own
    }
  }'
}

# The headings of the manual page's OPTIONS entries (the line after .TP or .TQ) as plain
# text: a macro's arguments, quoted or not, joined as the alternating font macros join them,
# with roff's escapes for the dash and the fonts taken out.
manual_option_headings() {
  sed -n '/^\.SH OPTIONS/,/^\.SH /p' "$1" | awk '
    heading {
      heading = 0
      macro = $1; line = substr($0, length(macro) + 2)
      joiner = (macro == ".B" || macro == ".I") ? " " : ""
      text = ""; arg = ""; quoted = 0; have = 0
      for (i = 1; i <= length(line); i++) {
        c = substr(line, i, 1)
        if (c == "\"") { quoted = !quoted; have = 1; continue }
        if (c == " " && !quoted) {
          if (have) { text = text (text == "" ? "" : joiner) arg; arg = ""; have = 0 }
          continue
        }
        arg = arg c; have = 1
      }
      if (have) text = text (text == "" ? "" : joiner) arg
      gsub(/\\-/, "-", text); gsub(/\\f[BIRP]/, "", text); gsub(/\\c/, "", text)
      if (text ~ /^-/) print text
    }
    /^\.T[PQ]/ { heading = 1 }'
}

run_headless --help
awk -F'  +' '/^  -/ { print $2 }' out | one_spelling_a_name | sort -u > help.options
# Qt's options, which the usage names only in its closing note.
sed -n "/^Qt's own options/,\$p" out | grep -o -- '-[a-z]\+ [A-Z]\+' | sed 's/ .*//' \
  | sort -u > qt.options
manual_option_headings "$source_root/docs/trazel.1.in" | one_spelling_a_name | sort -u \
  > manual.options
sed -n '/^## Command line/,/^## /p' "$source_root/README.md" | grep -o '`[^`]*`' | tr -d '`' \
  | grep -E '^-{1,2}[A-Za-z][A-Za-z0-9-]*( [A-Z][][A-Za-z:,.]*)?$' | sort -u > readme.options
[ -s help.options ] || fail "the usage lists no options"
[ -s manual.options ] || fail "no options found in $source_root/docs/trazel.1.in"
[ -s readme.options ] || fail "no options found in $source_root/README.md"
while read -r spelling; do
  grep -qxF -- "$spelling" manual.options || fail "the manual page lacks '$spelling'"
  grep -qxF -- "$spelling" readme.options || fail "the README lacks '$spelling'"
done < help.options
while read -r spelling; do
  grep -qxF -- "$spelling" help.options || fail "the usage lacks the manual page's '$spelling'"
done < manual.options
# The README may name an option without its value in passing ("with `--export`").
while read -r spelling; do
  name=${spelling%% *}
  grep -qxF -- "$name" qt.options && continue
  grep -qxF -- "$spelling" help.options || cut -d' ' -f1 help.options | grep -qxF -- "$spelling" \
    || fail "the usage lacks the README's '$spelling'"
done < readme.options
echo "ok: the usage, the manual page and the README list the same options"

# --- Export: a picture without a window, and without a display ---------------------------
# Whatever a failed export names, nothing of it is left: neither the file nor a temporary one
# beside it (the check looks for any name beginning with the target's).
no_leftovers() {
  local name=$1 dir=$2 base=$3 left
  left=$(ls -A "$dir" 2>/dev/null | grep -F -- "$base" || true)
  [ -z "$left" ] || fail "$name: left behind: $left"
}
run_headless --export pic.png good.dat
check "export PNG" 0 "" ""
[ "$(identify -format %wx%h pic.png 2>/dev/null)" = 722x484 ] || fail "export PNG: not a 722x484 PNG"
no_leftovers "export PNG, temporary file" . pic.png.
run_headless -o pic.svg --size 300x200 good.dat
check "export SVG at a size" 0 "" ""
grep -q 'viewBox="0 0 300 200"' pic.svg || fail "export SVG at a size: no 300 x 200 view box"
run_headless -o state.png --logy --dots --yrange 0:2 good.dat
check "export with a start state" 0 "" ""
[ "$(identify -format %wx%h state.png 2>/dev/null)" = 722x484 ] || fail "export with a start state: no PNG"
cmp -s pic.png state.png && fail "export with a start state: the start state changed nothing"
# A preference for the run draws the picture its way, and is not kept; one kept is drawn too,
# unless --no-preferences.
run_headless -o light.png --light --dot-size 3 good.dat
check "export light" 0 "" ""
cmp -s pic.png light.png && fail "export light: --light changed nothing"
[ -e "$XDG_CONFIG_HOME/trazel/trazel.conf" ] && fail "export light: the option was kept"
mkdir -p "$XDG_CONFIG_HOME/trazel"
printf '[Preferences]\nlight=true\ndotSize=3\n' > "$XDG_CONFIG_HOME/trazel/trazel.conf"
run_headless -o kept.png good.dat
check "export with kept preferences" 0 "" ""
cmp -s light.png kept.png || fail "export with kept preferences: not drawn as they say"
run_headless -o plain.png --no-preferences good.dat
check "export without the kept preferences" 0 "" ""
cmp -s pic.png plain.png || fail "export --no-preferences: not the plain picture"
rm -f "$XDG_CONFIG_HOME/trazel/trazel.conf"
# A display that is set does not matter: no window is wanted.
env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:77 timeout 60 "$trazel" -o shown.png \
  --size 200x150 good.dat >out 2>err
echo $? > status
check "export with DISPLAY set" 0 "" ""
[ "$(identify -format %wx%h shown.png 2>/dev/null)" = 200x150 ] || fail "export with DISPLAY set: no 200x150 PNG"

mkdir -p pictures folder.png
# name;status;first line of stderr;usage after it (u) or not;target's folder;arguments
export_rows=(
  "unknown extension;1;trazel: cannot write pictures/a.jpg: unknown picture format: the name must end in .png or .svg;;pictures;-o pictures/a.jpg good.dat"
  "no extension;1;trazel: cannot write pictures/a: unknown picture format: the name must end in .png or .svg;;pictures;--export pictures/a good.dat"
  "missing folder;1;trazel: cannot write nowhere/a.png: No such file or directory;;.;-o nowhere/a.png good.dat"
  "folder under a file;1;trazel: cannot write good.dat/a.png: Not a directory;;.;-o good.dat/a.png good.dat"
  "target is a folder;1;trazel: cannot write folder.png: Is a directory;;folder.png;-o folder.png good.dat"
  "unreadable FILE;1;trazel: cannot read missing.dat: No such file or directory;;pictures;-o pictures/a.png missing.dat"
  "size without x;2;trazel: bad --size '300': WxH, W from 200 and H from 150, both up to 16384;u;pictures;-o pictures/a.png --size 300 good.dat"
  "width too small;2;trazel: bad --size '199x150': WxH, W from 200 and H from 150, both up to 16384;u;pictures;-o pictures/a.png --size 199x150 good.dat"
  "height too small;2;trazel: bad --size '200x149': WxH, W from 200 and H from 150, both up to 16384;u;pictures;-o pictures/a.png --size 200x149 good.dat"
  "width too large;2;trazel: bad --size '16385x300': WxH, W from 200 and H from 150, both up to 16384;u;pictures;-o pictures/a.png --size 16385x300 good.dat"
  "negative size;2;trazel: bad --size '-300x-200': WxH, W from 200 and H from 150, both up to 16384;u;pictures;-o pictures/a.png --size=-300x-200 good.dat"
  "size with a unit;2;trazel: bad --size '300x200px': WxH, W from 200 and H from 150, both up to 16384;u;pictures;-o pictures/a.png --size 300x200px good.dat"
  "size without export;2;trazel: --size is for --export;u;pictures;--size 300x200 good.dat"
  "export without a path;2;trazel: Missing value after '-o'.;u;pictures;-o"
  "negative point count;2;trazel: bad --max-points '-1': a whole number from 0 (all) to 2147483647;u;pictures;-o pictures/a.png --max-points=-1 good.dat"
  "point count in words;2;trazel: bad --max-points 'ten': a whole number from 0 (all) to 2147483647;u;pictures;-o pictures/a.png --max-points ten good.dat"
  "point count beyond an int;2;trazel: bad --max-points '2147483648': a whole number from 0 (all) to 2147483647;u;pictures;-o pictures/a.png --max-points 2147483648 good.dat"
  "one column;2;trazel: bad --columns '3': X,Y[,Y...], each from 1 to 100;u;pictures;-o pictures/a.png --columns 3 good.dat"
  "column 0;2;trazel: bad --columns '0,2': X,Y[,Y...], each from 1 to 100;u;pictures;-o pictures/a.png --columns 0,2 good.dat"
  "column beyond 100;2;trazel: bad --columns '1,101': X,Y[,Y...], each from 1 to 100;u;pictures;-o pictures/a.png --columns 1,101 good.dat"
  "column missing;2;trazel: bad --columns '1,': X,Y[,Y...], each from 1 to 100;u;pictures;-o pictures/a.png --columns 1, good.dat"
  "65 curves;2;trazel: Too many curves: 65 asked for, and a plot draws at most 64.;;pictures;-o pictures/a.png --columns 1,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2 good.dat"
  "33 curves of two files;2;trazel: Too many curves: 66 asked for, and a plot draws at most 64.;;pictures;-o pictures/a.png --columns 1,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2 good.dat good.dat"
  "follow with export;2;trazel: --follow is for the window, not for --export;u;pictures;-o pictures/a.png --follow good.dat"
  "follow with a value;2;trazel: Unexpected value after '--follow'.;u;pictures;--follow=yes good.dat"
)
for row in "${export_rows[@]}"; do
  IFS=';' read -r name status err_first usage dir args <<<"$row"
  # shellcheck disable=SC2086 # the arguments are split on purpose
  run_headless $args
  check "export: $name" "$status" "" "$err_first" "$usage"
  no_leftovers "export: $name" "$dir" "a."
done

# Names are bytes: a picture named with a byte that is not UTF-8, in a folder so named, from a
# FILE so named, is written under exactly that name.
mkdir $'bytes\xfe'
cp good.dat $'data\xff.dat'
run_headless -o $'bytes\xfe/out\xff.png' $'data\xff.dat'
check "export, names that are not UTF-8" 0 "" ""
[ "$(ls -A $'bytes\xfe')" = $'out\xff.png' ] ||
  fail "export, names that are not UTF-8: the folder holds $(ls -A $'bytes\xfe' | od -c | head -n2)"
cmp -s pic.png $'bytes\xfe/out\xff.png' || fail "export, names that are not UTF-8: not the picture of good.dat"

# Data from a stream the user names: standard input as "-", and a compressed file, whatever
# its name, give the picture of the same text; a file that is no text is refused with status 1,
# and a stream without points writes nothing.
run_headless -o piped.png - < good.dat
check "export of standard input" 0 "" ""
cmp -s pic.png piped.png || fail "export of standard input: not the picture of good.dat"
gzip -c good.dat > packed.data
run_headless -o packed.png packed.data
check "export of a gzip file" 0 "" ""
cmp -s pic.png packed.png || fail "export of a gzip file: not the picture of good.dat"
printf 'a\0b\n1 2\n' > binary.dat
run_headless -o binary.png binary.dat
check "export of a file that is no text" 1 "" "trazel: cannot read binary.dat: not a text data file"
(cat good.dat > pipe.dat &)
run_headless -o fifo.png pipe.dat
check "export of a FIFO" 0 "" ""
cmp -s pic.png fifo.png || fail "export of a FIFO: not the picture of good.dat"
# Nothing to draw: the read says so, the export says why it writes nothing, status 1.
for source in stream device; do
  if [ "$source" = stream ]; then
    printf 'no numbers\n' | run_headless -o empty.png -
    name=-
  else
    run_headless -o empty.png /dev/zero
    name=/dev/zero
  fi
  [ "$(cat status)" = 1 ] || fail "export of a $source without points: status $(cat status)"
  [ "$(cat err)" = "trazel: $name: no data points
trazel: cannot write empty.png: no data points in $name" ] ||
    fail "export of a $source without points: stderr $(cat err)"
  [ -e empty.png ] && fail "export of a $source without points: a picture was written"
  echo "ok: export of a $source without points"
done

# A count line before the table, and comment lines in it: --skip and --comment read the table.
printf '3,2,,\nx,y\n1,2\n2,4\n# a note\n3,9\n' > counted.csv
run_headless -o counted.png counted.csv
[ "$(cat status)" = 0 ] || fail "a count line: status $(cat status)"
grep -q "^trazel: counted.csv: read only line 1 of 6, one point; line 2 is not data$" err ||
  fail "a count line: the read says $(cat err)"
run_headless -o table.png --skip 1 --comment '#' counted.csv
check "--skip and --comment" 0 "" ""
echo "ok: a count line is noted, and --skip with --comment reads the table"

# A disk that fills up: the export fails with the system's reason, and the picture that was
# there stays as it was, with nothing beside it. It takes a small disk of our own, so root and
# the right to mount one.
seq 1 100000 | awk '{ print $1, ($1 * 7919) % 1000 }' > spread.dat
mkdir full
if [ "$(id -u)" = 0 ] && mount -t tmpfs -o size=64k tmpfs full 2>/dev/null; then
  for picture in plot.png plot.svg; do
    rm -f full/*
    run_headless -o "full/$picture" good.dat
    check "export onto a small disk: $picture" 0 "" ""
    cp "full/$picture" before
    head -c 1M /dev/zero > full/filler 2>/dev/null
    run_headless -o "full/$picture" good.dat
    check "export onto a full disk: $picture" 1 "" \
      "trazel: cannot write full/$picture: No space left on device"
    cmp -s before "full/$picture" || fail "export onto a full disk: $picture changed"
    [ "$(ls -A full | sort | tr '\n' ' ')" = "filler $picture " ] ||
      fail "export onto a full disk: the disk holds $(ls -A full)"
  done
  # An SVG larger than the whole disk.
  rm -f full/*
  printf 'old picture\n' > full/plot.svg
  run_headless -o full/plot.svg --max-points 0 spread.dat
  check "export of an SVG larger than the disk" 1 "" \
    "trazel: cannot write full/plot.svg: No space left on device"
  [ "$(cat full/plot.svg)" = "old picture" ] || fail "export of an SVG larger than the disk: the old file changed"
  [ "$(ls -A full)" = plot.svg ] || fail "export of an SVG larger than the disk: the disk holds $(ls -A full)"
  umount full
else
  echo "skip: a full disk (it needs root and the right to mount a tmpfs)"
fi

# How many points and which fields: the picture follows them.
{ echo "t a b"; for i in 1 2 3 4 5 6 7 8 9 10; do echo "$i $((i * i)) $((100 - i))"; done; } > cols.dat
run_headless -o plain.png cols.dat
check "export, default read" 0 "" ""
run_headless -o all.png --max-points 0 cols.dat
check "export, all points" 0 "" ""
cmp -s plain.png all.png || fail "export, all points: not the default picture of a small file"
run_headless -o five.png --max-points 5 cols.dat
check "export, five points" 0 "" "trazel: cols.dat: 5 of 10 points"
cmp -s plain.png five.png && fail "export, five points: the picture did not change"
run_headless -o first.png --columns 1,2 cols.dat
check "export, columns 1,2" 0 "" ""
cmp -s plain.png first.png || fail "export, columns 1,2: not the default picture"
run_headless -o swapped.png --columns 2,1 cols.dat
check "export, columns 2,1" 0 "" ""
cmp -s plain.png swapped.png && fail "export, columns 2,1: the picture did not change"
run_headless -o third.png --columns 3,1 cols.dat
check "export, columns 3,1" 0 "" ""
cmp -s swapped.png third.png && fail "export, columns 3,1: the same picture as 2,1"

# --- The window, offscreen ---------------------------------------------------------------
# Starts the program in the background, waits for `line` on its stderr (or for its end),
# checks that the window's run is still going, and ends it with SIGTERM:
#   run_window NAME LINE ENV... -- ARGS...
run_window() {
  local name=$1 line=$2
  shift 2
  local envs=()
  while [ "$1" != -- ]; do envs+=("$1"); shift; done
  shift
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${envs[@]}" "$trazel" "$@" >out 2>err &
  app_pid=$!
  for _ in $(seq 600); do
    grep -qxF -- "$line" err && break
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$app_pid" 2>/dev/null; then
    kill -TERM "$app_pid"
  else
    fail "$name: the program ended before its window was closed"
  fi
  wait "$app_pid"
  echo $? > status
  app_pid=""
  # Ended by SIGTERM: 128 + 15.
  check "$name" 143 "" "$line"
}

run_window "capped file" "trazel: big.dat: 10000 of 12000 points" QT_QPA_PLATFORM=offscreen -- big.dat
run_window "Qt's -platform taken by Qt" "trazel: big.dat: 10000 of 12000 points" -- \
  -platform offscreen big.dat
run_window "start state, negative range ends" "trazel: big.dat: 10000 of 12000 points" \
  QT_QPA_PLATFORM=offscreen -- --logx --logy --origin --dots --xrange -3:2 --yrange -9:-1 big.dat
run_window "point count" "trazel: big.dat: 500 of 12000 points" QT_QPA_PLATFORM=offscreen -- \
  --max-points 500 --columns 2,1 big.dat
# Following keeps the newest points, and says so once, in place of the read's own note.
run_window "follow a capped file" "trazel: big.dat: newest 10000 of 12000 points" \
  QT_QPA_PLATFORM=offscreen -- --follow big.dat
run_window "file without data points" "trazel: words.dat: no data points" \
  QT_QPA_PLATFORM=offscreen -- words.dat
mkdir empty && cd empty || exit 1
run_window "no file, no default file" \
  'trazel: no data read: vexolin.dat: No such file or directory; h:\orv\vexolin.dat: No such file or directory' \
  QT_QPA_PLATFORM=offscreen --
cd .. || exit 1

[ "$failures" = 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "all command-line rows passed"
