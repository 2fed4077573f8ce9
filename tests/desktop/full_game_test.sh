#!/usr/bin/env bash
# Real-desktop test of a whole game, as a player plays it: the built program on an Xvfb of its
# own in an empty folder; the rules pages to the end and back, slot 2 loaded and solved by clicks,
# the congratulation and the save answered, quit through "X"; then a second start shows slot 2
# solved. Every box stands above the main window as a popup of the program's own (off the
# taskbar). The click points come from the same scenario played on the headless backend.
#   full_game_test.sh <game> <game_points> <output dir>
set -uo pipefail

GAME=$1
POINTS=$2
OUT=$3
mkdir -p "$OUT"
rm -rf "${OUT:?}"/*

source "$(dirname "$0")/xvfb_common.sh"
need_tools Xvfb xdotool xwininfo convert

TITLE='^Tamblo 126$'
windows_titled() { xdotool search --onlyvisible --name "$TITLE" 2>/dev/null | wc -l; }
game_shown() { test "$(windows_titled)" -ge 1; }
# A box is a window of the same title above the main window.
box_id() { xdotool search --onlyvisible --name "$TITLE" 2>/dev/null | grep -vx "$MAIN_ID" | head -1; }
box_shown() { test -n "$(box_id)"; }
box_gone() { ! xdotool search --onlyvisible --name "$TITLE" 2>/dev/null | grep -qx "$1"; }

start_game() {
  SDL_AUDIODRIVER=dummy "$GAME" >>"$OUT/game.out" 2>>"$OUT/game.err" &
  GAME_PID=$!
  PIDS+=($GAME_PID)
  wait_until game_shown
  sleep 1
}
game_gone() { ! kill -0 "$GAME_PID" 2>/dev/null; }
end_game() {
  wait_until game_gone || kill "$GAME_PID"
  wait "$GAME_PID"
}

mkdir -p "$OUT/headless"
(cd "$OUT/headless" && "$POINTS" full-game 1280 1024 >"$OUT/points.txt" 2>"$OUT/points.err")
check "the scenario played on the headless backend" test $? -eq 0
# The clicks of the game, then the cells of the second start.
awk '$1 == "CLICK" || $1 == "BOX"' "$OUT/points.txt" >"$OUT/clicks.txt"
awk '$1 == "CELL"' "$OUT/points.txt" >"$OUT/cells.txt"
check "there is a puzzle to solve" test "$(wc -l <"$OUT/cells.txt")" -gt 10

start_xvfb
mkdir -p "$OUT/play"
cd "$OUT/play" || exit 1
start_game
check "the game window is on the display" game_shown
MAIN_ID=$(xdotool search --onlyvisible --name "$TITLE" | head -1)

BOXES_ANSWERED=0
POPUP_BOXES=0
STEPS=0
while read -r kind x y what; do
  if [ "$kind" = BOX ]; then
    wait_until box_shown || { echo "no box for: $what"; FAILURES=$((FAILURES + 1)); break; }
    sleep 0.3
    BOX=$(box_id)
    if is_popup "$BOX" && stands_above "$BOX" "$MAIN_ID"; then POPUP_BOXES=$((POPUP_BOXES + 1)); fi
    xdotool mousemove "$x" "$y" click 1
    wait_until box_gone "$BOX" && BOXES_ANSWERED=$((BOXES_ANSWERED + 1))
  else
    xdotool mousemove "$x" "$y" click 1
  fi
  STEPS=$((STEPS + 1))
  case "$what" in
    "next page") sleep 0.25 ;;
    "?") sleep 0.5; screenshot "$OUT/rules.png" ;;
    R) sleep 0.5 ;;
    *) sleep 0.12 ;;
  esac
  if [ "$what" = "R" ]; then screenshot "$OUT/back-from-rules.png"; fi
  if [ "$what" = "congratulation" ]; then screenshot "$OUT/save-question.png"; fi
done <"$OUT/clicks.txt"
check "every click was made ($STEPS)" test "$STEPS" -eq "$(wc -l <"$OUT/clicks.txt")"
check "the load, congratulation, save and quit boxes were answered" test "$BOXES_ANSWERED" -eq 4
check "each box was a popup above the main window ($POPUP_BOXES of 4)" test "$POPUP_BOXES" -eq 4
end_game
check "the game ended with code 0" test $? -eq 0
check "the save wrote the settings file" test -s "$OUT/play/Tamblo 126.TXT"
check "slot 2 is the slot in play in the file" grep -q $'^gri=2\r$' "$OUT/play/Tamblo 126.TXT"

start_game
screenshot "$OUT/second-start.png"
# Every cell shows a digit: black for the given numbers, magenta for the player's.
convert "$OUT/second-start.png" -depth 8 txt:- | grep -E '#000000|#FF00FF' >"$OUT/digit-pixels.txt"
empty=$(awk '
  FNR == NR { cx[NR] = $2; cy[NR] = $3; n = NR; next }
  { split($1, p, "[,:]"); for (i = 1; i <= n; ++i)
      if (!seen[i] && p[1] >= cx[i] - 8 && p[1] <= cx[i] + 8 && p[2] >= cy[i] - 10 && p[2] <= cy[i] + 10) seen[i] = 1 }
  END { e = 0; for (i = 1; i <= n; ++i) if (!seen[i]) ++e; print e }' "$OUT/cells.txt" "$OUT/digit-pixels.txt")
check "the second start shows slot 2 solved (cells without a digit: $empty)" test "$empty" -eq 0
kill "$GAME_PID" 2>/dev/null

finish
