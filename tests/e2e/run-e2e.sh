#!/usr/bin/env bash
# End-to-end run of the built program on a virtual X display, the way a user meets it: it is
# started in a folder holding a known vexolin.dat, the graph window must come up on its own
# (the main dialog never shows), the plot must be where that data puts it, a mouse drag must
# zoom, Full must bring the first picture back, and closing the window, by Escape and by the
# close request a desktop's close box sends, must end the process with status 0 within a
# second.
#
#   run-e2e.sh <trazel binary> [<close-request sender>]
#
# Needs Xvfb, xdotool and ImageMagick's import; exits 77 (skipped) when one is missing.
set -uo pipefail

trazel=$1
closer=${2:-}

# Numbers in this script are written and read with a decimal point, whatever the caller's
# locale.
export LC_ALL=C.UTF-8

skip() { echo "SKIP: $*"; exit 77; }
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool not found"
done

work="$(mktemp -d)"
xvfb_pid=""
app_pid=""
failures=0

cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
note() { echo "  $*"; }

# --- The display --------------------------------------------------------------------------
# -displayfd lets the server pick a free display and tells us which once it is ready.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"
note "display $DISPLAY"

# The program runs on the X display, whatever the test environment chose for the unit tests.
export QT_QPA_PLATFORM=xcb
# The X keyboard library copies a counted, unterminated name with strndup, which is sound but
# trips the strict string check; the program's own code is checked by the unit tests.
if [ -n "${ASAN_OPTIONS:-}" ]; then
  export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
fi

# --- The data -----------------------------------------------------------------------------
# Two sweeps of x over 0 .. 10: y = x^2 / 2 going up to 50, then y = 40 - 3x. The ranges come
# out 0 .. 10 (step 1) and 0 .. 50 (step 5), so every point's pixel is easy to work out, and
# the step back from x = 10 to x = 0 must lift the pen.
data="$work/run/vexolin.dat"
mkdir -p "$work/run"
{
  echo "x y"
  for x in $(seq 0 10); do echo "$x $(awk -v x="$x" 'BEGIN { print x * x / 2 }')"; done
  for x in $(seq 0 10); do echo "$x $((40 - 3 * x))"; done
} > "$data"

# --- Helpers ------------------------------------------------------------------------------
start_program() {
  (cd "$work/run" && exec "$trazel") >"$work/trazel.log" 2>&1 &
  app_pid=$!
}

# Prints the id of the visible top-level window called Graph, waiting up to 30 s for it while
# the program runs.
graph_window() {
  local id
  for _ in $(seq 300); do
    id=$(xdotool search --onlyvisible --name '^Graph$' 2>/dev/null | head -n1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    running || return 1
    sleep 0.1
  done
  return 1
}

# True while the program runs (an ended child that was not yet reaped does not count).
running() {
  kill -0 "$app_pid" 2>/dev/null && ! grep -q '^[0-9]* (.*) Z' "/proc/$app_pid/stat" 2>/dev/null
}

# The program must end within a second, with status 0.
check_ends_with_zero() {
  local how=$1 status
  for _ in $(seq 10); do
    running || break
    sleep 0.1
  done
  if running; then
    fail "after $how the program was still running a second later"
    kill "$app_pid" 2>/dev/null
    wait "$app_pid" 2>/dev/null
  else
    wait "$app_pid"
    status=$?
    if [ "$status" != 0 ]; then
      fail "after $how the program ended with status $status"
      cat "$work/trazel.log"
    else
      note "after $how the program ended with status 0"
    fi
  fi
  app_pid=""
}

shoot() { import -window "$wid" -depth 8 txt:- > "$work/$1.txt"; }

# Runs the pixel checks of the first picture on a screenshot; prints a line per failure.
check_first_picture() {
  awk -v W="$width" -v H="$height" -f /dev/stdin "$work/$1.txt" <<'AWK'
function colour(x, y) { return p[x "," y] }
function any_in(x0, y0, x1, y1, c,    x, y) {
  for (y = y0; y <= y1; y++) for (x = x0; x <= x1; x++) if (colour(x, y) == c) return 1
  return 0
}
function count_in(x0, y0, x1, y1, c,    x, y, n) {
  n = 0
  for (y = y0; y <= y1; y++) for (x = x0; x <= x1; x++) if (colour(x, y) == c) n++
  return n
}
function trunc(v) { return v < 0 ? -int(-v) : int(v) }
function px(x) { return trunc(x * xScale + left) }
function py(y) { return trunc(y * yScale + bottom) }
function bad(msg) { print msg; failed++ }
/^#/ { next }
{ split($1, xy, /[,:]/); p[(xy[1] + 0) "," (xy[2] + 0)] = $3 }
END {
  black = "#000000"; green = "#00C800"; yellow = "#FFFF00"; white = "#FFFFFF"
  left = 80; top = 70; right = W - 15; bottom = H - 30
  xScale = (right - left) / 10.0; yScale = -(bottom - top) / 50.0

  # The frame in the axis colour, at the plot area's four edges.
  midX = int((left + right) / 2); midY = int((top + bottom) / 2)
  if (!any_in(left - 1, midY - 5, left + 1, midY + 5, green)) bad("no green frame at the left edge")
  if (!any_in(right - 1, midY - 5, right + 1, midY + 5, green)) bad("no green frame at the right edge")
  if (!any_in(midX - 5, top - 1, midX + 5, top + 1, green)) bad("no green frame at the top edge")
  if (!any_in(midX - 5, bottom - 1, midX + 5, bottom + 1, green)) bad("no green frame at the bottom edge")

  # A black field: most of the plot area's inside is background.
  inside = (right - left - 9) * (bottom - top - 9)
  n = count_in(left + 5, top + 5, right - 5, bottom - 5, black)
  if (n < inside * 0.9) bad(sprintf("only %d of %d inside pixels are black", n, inside))

  # A white dot at every point, a yellow line at the middle of every segment of both sweeps.
  for (x = 0; x <= 10; x++) {
    split((x * x / 2) " " (40 - 3 * x), ys, " ")
    for (s = 1; s <= 2; s++) {
      if (!any_in(px(x) - 1, py(ys[s]) - 1, px(x) + 1, py(ys[s]) + 1, white))
        bad(sprintf("no white dot at point (%d, %s) near pixel (%d, %d)", x, ys[s], px(x), py(ys[s])))
    }
    if (x == 10) continue
    xm = x + 0.5
    split((xm * xm / 2) " " (40 - 3 * xm), ym, " ")
    for (s = 1; s <= 2; s++) {
      if (!any_in(px(xm) - 1, py(ym[s]) - 3, px(xm) + 1, py(ym[s]) + 3, yellow))
        bad(sprintf("no yellow curve near (%s, %s), pixel (%d, %d)", xm, ym[s], px(xm), py(ym[s])))
    }
  }

  # The pen is lifted between the sweeps: nothing on the way back from (10, 50) to (0, 40).
  for (t = 0.25; t < 1; t += 0.25) {
    xb = 10 - 10 * t; yb = 50 - 10 * t
    if (any_in(px(xb) - 2, py(yb) - 2, px(xb) + 2, py(yb) + 2, yellow))
      bad(sprintf("a return line between the sweeps near (%s, %s)", xb, yb))
  }
  exit (failed > 0)
}
AWK
}

# Pixels that differ between two screenshots in the part every paint clears: the plot strip
# (rows from 46 down) from column 1 on. Column 0 keeps whatever a curve once drew there.
# With a third argument "show", the first few differences go to stderr.
plot_strip_difference() {
  awk -v first=1 -v show="${3:-}" '
    FNR == 1 && NR > 1 { first = 0 }
    /^#/ { next }
    { split($1, xy, /[,:]/); if (xy[2] + 0 < 46 || xy[1] + 0 < 1) next }
    first { a[$1] = $3; next }
    { if (a[$1] != $3 && n++ < 5 && show == "show") print "    " $1 " " a[$1] " became " $3 > "/dev/stderr" }
    END { print n + 0 }' "$work/$1.txt" "$work/$2.txt"
}

# --- Run 1: the first picture, drag zoom, Full, Escape ------------------------------------
start_program
wid=$(graph_window)
if [ -z "$wid" ]; then
  fail "no window called Graph appeared"; cat "$work/trazel.log"; exit 1
fi
if [ -n "$(xdotool search --onlyvisible --name '^Trazel$' 2>/dev/null)" ]; then
  fail "the main dialog was shown"
fi
eval "$(xdotool getwindowgeometry --shell "$wid")"
width=$WIDTH
height=$HEIGHT
note "Graph window $wid, ${width}x${height}"
[ "$width" = 722 ] && [ "$height" = 484 ] || fail "the graph window is ${width}x${height}, not 722x484"

# The first paint follows the show; wait until the frame is there.
for _ in $(seq 50); do
  shoot first
  check_first_picture first >/dev/null && break
  sleep 0.1
done
if problems=$(check_first_picture first); then
  note "first picture: frame, black field, curve, dots and pen-up are where the data puts them"
else
  fail "the first picture is wrong:"; echo "$problems" | head -n 20 | sed 's/^/    /'
fi

# Drag a rectangle inside the plot area with real pointer input: the plot zooms to it.
# The repaint reaches the X server some time after the release, later on a busy machine: the
# screenshot is taken again until it shows the change, for at most 10 s.
xdotool mousemove --window "$wid" 250 150 mousedown 1 \
  mousemove --window "$wid" 350 260 mousemove --window "$wid" 450 380 mouseup 1
for _ in $(seq 100); do
  shoot zoomed
  changed=$(plot_strip_difference first zoomed)
  [ "$changed" -gt 1000 ] && break
  sleep 0.1
done
note "drag zoom changed $changed pixels of the plot strip"
[ "$changed" -gt 1000 ] || fail "the drag zoom did not change the picture"

# Full, at the middle of its button (dialog units 421, 3, 20 x 11), brings the first picture
# back exactly.
xdotool mousemove --window "$wid" 646 13 click 1
for _ in $(seq 100); do
  shoot full
  left_over=$(plot_strip_difference first full)
  [ "$left_over" -eq 0 ] && break
  sleep 0.1
done
left_over=$(plot_strip_difference first full show)
note "after Full $left_over pixels of the plot strip differ from the first picture"
[ "$left_over" -eq 0 ] || fail "Full did not bring the first picture back"

xdotool windowfocus --sync "$wid" 2>/dev/null
xdotool key Escape
check_ends_with_zero "Escape"

# --- Run 2: the close box ------------------------------------------------------------------
if [ -n "$closer" ]; then
  start_program
  wid=$(graph_window)
  if [ -z "$wid" ]; then
    fail "no window called Graph appeared on the second start"
  else
    sleep 0.3
    "$closer" "$wid" || fail "the close request could not be sent"
    check_ends_with_zero "the close request"
  fi
else
  note "no close-request sender: the close box is not tried"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "ok"
