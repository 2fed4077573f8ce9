#!/usr/bin/env bash
# Real-desktop test of the game: the built program on an Xvfb of its own, in an empty folder,
# over a desktop of one colour. The window's shape lets the desktop show between the parts of
# the figure; a player picks a digit on the selector, clicks an empty cell, sees the digit in
# magenta, and leaves through "X" and the quit question, which stands above the main window
# and off the taskbar.
#   game_desktop_test.sh <game> <game_points> <desktop_probe> <output dir>
set -uo pipefail

GAME=$1
POINTS=$2
PROBE=$3
OUT=$4
mkdir -p "$OUT"
rm -rf "$OUT"/*

source "$(dirname "$0")/xvfb_common.sh"
need_tools Xvfb xdotool xwininfo convert

# Whether the w x h box at (x, y) of the picture holds a pixel of the colour (#RRGGBB).
box_has_colour() {
  convert "$1" -crop "$4x$5+$2+$3" +repage -depth 8 txt:- | grep -q "$6"
}

# point <kind> <what>: the x and y of the first such line.
point() { awk -v k="$1" -v w="$2" '$1 == k && substr($0, index($0, $4)) == w { print $2, $3; exit }' "$OUT/points.txt"; }

# Where the clicks go, from the same game on the headless backend.
mkdir -p "$OUT/headless"
(cd "$OUT/headless" && "$POINTS" first-moves 1280 1024 >"$OUT/points.txt" 2>"$OUT/points.err")
check "the click points were computed" test -s "$OUT/points.txt"
read -r SX SY <<<"$(point CLICK selector)"
read -r CX CY <<<"$(point CELL placed)"
read -r EX EY <<<"$(point CLICK X)"
read -r YX YY <<<"$(point BOX 'quit question')"
read -r IX IY ICOLOUR <<<"$(awk '$1 == "INSIDE" { print $2, $3, $4; exit }' "$OUT/points.txt")"
read -r OX OY <<<"$(awk '$1 == "OUTSIDE" { print $2, $3; exit }' "$OUT/points.txt")"
check "a spot inside the shape and one between parts of the figure" test -n "$ICOLOUR" -a -n "$OY"

start_xvfb
DESKTOP='#C828C8'
SDL_AUDIODRIVER=dummy "$PROBE" --backdrop C828C8 >"$OUT/backdrop.out" 2>&1 &
PIDS+=($!)
timeout 20 xdotool search --sync --onlyvisible --name '^Probe backdrop$' >/dev/null
backdrop_shown() { screenshot "$OUT/backdrop.png" && test "$(pixel "$OUT/backdrop.png" 5 5)" = "$DESKTOP"; }
check "the desktop has its colour" wait_until backdrop_shown

mkdir -p "$OUT/play"
cd "$OUT/play" || exit 1
SDL_AUDIODRIVER=dummy "$GAME" >"$OUT/game.out" 2>"$OUT/game.err" &
GAME_PID=$!
PIDS+=($GAME_PID)

game_shown() { xdotool search --onlyvisible --name '^Tamblo 126$' >/dev/null 2>&1; }
check "the game window is on the display" wait_until game_shown
MAIN_ID=$(xdotool search --onlyvisible --name '^Tamblo 126$' | head -1)
# The first paint and the splash going away.
painted() { screenshot "$OUT/start.png" && test "$(pixel "$OUT/start.png" "$IX" "$IY")" = "$ICOLOUR"; }
check "the figure shows the grid's colour ($ICOLOUR) inside a hexagon" wait_until painted
sleep 0.5
screenshot "$OUT/start.png"
check "the desktop shows between the parts of the figure ($OX,$OY)" \
  test "$(pixel "$OUT/start.png" "$OX" "$OY")" = "$DESKTOP"
box_lacks_colour() { ! box_has_colour "$@"; }
check "the cell is empty at first" box_lacks_colour "$OUT/start.png" $((CX - 10)) $((CY - 12)) 20 24 '#FF00FF'

# Over the selector a tip shows: a popup above the main window as well.
xdotool mousemove "$SX" "$SY"
tip_id() { xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null | grep -vx "$MAIN_ID" | head -1; }
tip_shown() { test -n "$(tip_id)"; }
check "a tip shows over the selector" wait_until tip_shown
TIP=$(tip_id)
check "the tip is a popup of the program's own" is_popup "$TIP"
check "the tip stands above the main window" stands_above "$TIP" "$MAIN_ID"
xdotool click 1
sleep 0.3
xdotool mousemove "$CX" "$CY" click 1
digit_shown() {
  screenshot "$OUT/placed.png"
  box_has_colour "$OUT/placed.png" $((CX - 10)) $((CY - 12)) 20 24 '#FF00FF'
}
check "the digit appears in magenta in the cell" wait_until digit_shown

xdotool mousemove "$EX" "$EY" click 1
box_id() { xdotool search --onlyvisible --name '^Tamblo 126$' 2>/dev/null | grep -vx "$MAIN_ID" | head -1; }
box_shown() { test -n "$(box_id)"; }
check "the quit question shows" wait_until box_shown
BOX=$(box_id)
check "the question is a popup of the program's own" is_popup "$BOX"
check "the question stands above the main window" stands_above "$BOX" "$MAIN_ID"
sleep 0.5
screenshot "$OUT/question.png"
xdotool mousemove "$YX" "$YY" click 1
game_gone() { ! kill -0 "$GAME_PID" 2>/dev/null; }
check "the game ends after the quit question" wait_until game_gone
game_gone || kill "$GAME_PID"
wait "$GAME_PID"
check "exit code 0" test $? -eq 0
check "nothing was saved without asking" test ! -e "$OUT/play/Tamblo 126.TXT"

finish
