#!/usr/bin/env bash
# Real-desktop test of the game: the built program on an Xvfb of its own, in an empty folder.
# A player picks a digit on the selector, clicks an empty cell, sees the digit in magenta, and
# leaves through "X" and the quit question.
#   game_desktop_test.sh <game> <game_points> <output dir>
set -uo pipefail

GAME=$1
POINTS=$2
OUT=$3
mkdir -p "$OUT"
rm -rf "$OUT"/*

for tool in Xvfb xdotool xwd convert; do
  command -v "$tool" >/dev/null || { echo "missing $tool (see scripts/deps.sh)"; exit 1; }
done

PIDS=()
cleanup() {
  local p
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null; done
  for p in "${PIDS[@]}"; do wait "$p" 2>/dev/null; done
}
trap cleanup EXIT

FAILURES=0
check() {  # check <description> <command...>
  local what=$1
  shift
  if "$@"; then echo "ok   $what"; else echo "FAIL $what"; FAILURES=$((FAILURES + 1)); fi
}

start_xvfb() {
  local fifo="$OUT/displayfd"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >"$OUT/xvfb.err" 2>&1 &
  PIDS+=($!)
  local n
  read -r -t 20 n <"$fifo" || { echo "Xvfb did not start"; exit 1; }
  rm -f "$fifo"
  export DISPLAY=":$n"
}

screenshot() { xwd -root -silent | convert xwd:- "$1"; }

# Whether the w x h box at (x, y) of the picture holds a pixel of the colour (#RRGGBB).
box_has_colour() {
  convert "$1" -crop "$4x$5+$2+$3" +repage -depth 8 txt:- | grep -q "$6"
}

# Waits (up to 20 s) for the command to succeed.
wait_until() {
  local i
  for ((i = 0; i < 200; ++i)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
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

start_xvfb
mkdir -p "$OUT/play"
cd "$OUT/play" || exit 1
SDL_AUDIODRIVER=dummy "$GAME" >"$OUT/game.out" 2>"$OUT/game.err" &
GAME_PID=$!
PIDS+=($GAME_PID)

check "the game window is on the display" wait_until xdotool search --onlyvisible --name '^Tamblo 126$'
sleep 1  # the first paint and the splash going away
screenshot "$OUT/start.png"
box_lacks_colour() { ! box_has_colour "$@"; }
check "the cell is empty at first" box_lacks_colour "$OUT/start.png" $((CX - 10)) $((CY - 12)) 20 24 '#FF00FF'

xdotool mousemove "$SX" "$SY" click 1
sleep 0.3
xdotool mousemove "$CX" "$CY" click 1
digit_shown() {
  screenshot "$OUT/placed.png"
  box_has_colour "$OUT/placed.png" $((CX - 10)) $((CY - 12)) 20 24 '#FF00FF'
}
check "the digit appears in magenta in the cell" wait_until digit_shown

xdotool mousemove "$EX" "$EY" click 1
sleep 1
screenshot "$OUT/question.png"
xdotool mousemove "$YX" "$YY" click 1
game_gone() { ! kill -0 "$GAME_PID" 2>/dev/null; }
check "the game ends after the quit question" wait_until game_gone
game_gone || kill "$GAME_PID"
wait "$GAME_PID"
check "exit code 0" test $? -eq 0
check "nothing was saved without asking" test ! -e "$OUT/play/Tamblo 126.TXT"

echo "$FAILURES failure(s)"
test "$FAILURES" -eq 0
