#!/usr/bin/env bash
# Real-desktop test of the window system: the probe program on an Xvfb of its own, driven with
# xdotool and checked through its message log, the X server's view of its windows and
# screenshots; first on the bare server, then with a window manager (openbox) on it. Tones are
# checked through SDL's disk audio driver.
#   desktop_test.sh <desktop_probe> <output dir>
set -uo pipefail

PROBE=$1
OUT=$2
mkdir -p "$OUT"
rm -rf "${OUT:?}"/*

source "$(dirname "$0")/xvfb_common.sh"
need_tools Xvfb xdotool xprop xwininfo convert openbox od

has_line() { grep -qE "$2" "$1" 2>/dev/null; }
wait_for_line() { wait_until has_line "$1" "$2"; }

# Whether the screen shows the colour at (x, y) (waits for it).
screen_shows() {
  local png="$OUT/now.png"
  screenshot "$png" && test "$(pixel "$png" "$1" "$2")" = "$3"
}
wait_screen_shows() { wait_until screen_shows "$@"; }

window_under() {  # window_under <x> <y>: the window id the pointer is over
  xdotool mousemove "$1" "$2"
  sleep 0.2
  xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p'
}

position_of() { xdotool getwindowgeometry "$1" | sed -n 's/.*Position: \([0-9-]*,[0-9-]*\).*/\1/p'; }
stands_at() { test "$(position_of "$1")" = "$2"; }

count() { grep -cE "$2" "$1" || true; }

# Processor time of all the threads of a process, in ns.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%d", s }'; }
threads_of() { ls /proc/"$1"/task | wc -l; }

# Drags from (x, y) by (dx, dy) in 20 equal steps: equal steps give the same window-relative
# position again and again while the window follows.
drag() {
  local x=$1 y=$2 dx=$3 dy=$4 i
  xdotool mousemove "$x" "$y" mousedown 1
  sleep 0.2
  for ((i = 1; i <= 20; ++i)); do
    xdotool mousemove $((x + dx * i / 20)) $((y + dy * i / 20))
    sleep 0.02
  done
  sleep 0.2
  xdotool mouseup 1
}

TITLE='^Tamblo desktop probe$'
DESKTOP='#C828C8'  # the backdrop, 200 40 200
CLIENT='#28A050'   # 40 160 80
SQUARE='#E6C828'   # 230 200 40

# Probe geometry (desktop_probe.cpp): outer 480 x 360; client at (3, 29) in the window; the
# caption from the shape's edge to the boxes; minimise box centre (443, 16), close box (465, 16).
X0=300
Y0=200
CAPTION_X=330
CAPTION_Y=15

# ------------------------------------------------------------------------------------------
# 1. No display: one line, exit code 1.
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$PROBE" >"$OUT/nodisplay.out" 2>"$OUT/nodisplay.err"
rc=$?
check "without a display the probe exits with 1" test "$rc" -eq 1
check "without a display it says why in one line" test "$(wc -l <"$OUT/nodisplay.err")" -eq 1
cat "$OUT/nodisplay.err"

start_xvfb

# ------------------------------------------------------------------------------------------
# 2. Tones, written by the disk audio driver as raw 16-bit mono samples at 44100 Hz: the span
# of sound is the tone's length, its sign changes twice a cycle.
while read -r freq ms samples crossings; do
  raw="$OUT/tone-$freq-$ms.raw"
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$raw" "$PROBE" --beep "$freq" "$ms" >"$OUT/tone.out" 2>"$OUT/tone.err"
  rc=$?
  read -r span changes <<<"$(od -An -v -td2 -w2 "$raw" | awk '
    { v = $1 + 0; if (v == 0) next
      if (first == "") first = NR; last = NR
      if (prev != "" && (v < 0) != (prev < 0)) ++changes; prev = v }
    END { print (first == "" ? 0 : last - first + 1), changes + 0 }')"
  elapsed=$(sed -n 's/^beep ok=1 elapsed=//p' "$OUT/tone.out")
  echo "tone $freq Hz $ms ms: $span samples of sound, $changes sign changes, call took ${elapsed:-?} ms"
  check "a $freq Hz $ms ms tone: exit code 0" test "$rc" -eq 0
  check "a $freq Hz $ms ms tone lasts about $samples samples" \
    awk -v s="$span" -v n="$samples" 'BEGIN { exit !(s >= n - 10 && s <= n) }'
  check "a $freq Hz $ms ms tone has about $crossings sign changes" \
    awk -v c="$changes" -v n="$crossings" 'BEGIN { exit !(c >= n - 3 && c <= n + 3) }'
  check "the $ms ms tone's call returns after the tone" \
    awk -v e="${elapsed:-0}" -v ms="$ms" 'BEGIN { exit !(e >= ms && e < ms + 1000) }'
done <<'EOF'
440 200 8820 176
800 5 220 8
1000 50 2205 100
EOF

# No audio device at all: the beep is silent, takes its time, and nothing fails.
SDL_AUDIODRIVER=none-such "$PROBE" --beep 440 200 >"$OUT/silent.out" 2>"$OUT/silent.err"
rc=$?
elapsed=$(sed -n 's/^beep ok=1 elapsed=//p' "$OUT/silent.out")
check "a beep without an audio device: exit code 0" test "$rc" -eq 0
check "a beep without an audio device still takes its time (${elapsed:-?} ms)" \
  awk -v e="${elapsed:-0}" 'BEGIN { exit !(e >= 200 && e < 1200) }'

# ------------------------------------------------------------------------------------------
# 3. Bare Xvfb: shape, painting, clicks, button, keys, idle cost, dragging, closing.
export SDL_AUDIODRIVER=dummy
"$PROBE" --backdrop C828C8 >"$OUT/backdrop.out" 2>&1 &
PIDS+=($!)
timeout 20 xdotool search --sync --onlyvisible --name '^Probe backdrop$' >/dev/null
check "the backdrop shows" wait_screen_shows 5 5 "$DESKTOP"
LOG="$OUT/bare.log"
"$PROBE" --log "$LOG" --at $X0 $Y0 2>"$OUT/bare.err" &
PROBE_PID=$!
PIDS+=($PROBE_PID)
WIN=$(timeout 20 xdotool search --sync --onlyvisible --name "$TITLE" | head -1)
check "the probe window is on the display" test -n "$WIN"
check "the probe painted" wait_for_line "$LOG" ' Paint '
check "the window stands where the layer put it" wait_until stands_at "$WIN" "$X0,$Y0"

# Inside the shape: the client colour (window 60,220) and the square (window 163,219).
check "client colour inside the shape" wait_screen_shows $((X0 + 60)) $((Y0 + 220)) "$CLIENT"
screenshot "$OUT/bare.png"
check "painted square inside the shape" test "$(pixel "$OUT/bare.png" $((X0 + 163)) $((Y0 + 219)))" = "$SQUARE"
check "desktop colour beside the window" test "$(pixel "$OUT/bare.png" $((X0 + 600)) $((Y0 + 100)))" = "$DESKTOP"
check "desktop colour in the window's top-left corner, outside the shape" \
  test "$(pixel "$OUT/bare.png" $((X0 + 20)) $((Y0 + 20)))" = "$DESKTOP"
check "desktop colour in the window's bottom-right corner, outside the shape" \
  test "$(pixel "$OUT/bare.png" $((X0 + 460)) $((Y0 + 330)))" = "$DESKTOP"
# Outside the shape the X server shows the window behind: the backdrop takes the mouse there.
BACKDROP=$(xdotool search --name '^Probe backdrop$' | head -1)
check "top-left corner outside the shape belongs to the desktop" test "$(window_under $((X0 + 20)) $((Y0 + 20)))" = "$BACKDROP"
check "bottom-right corner outside the shape belongs to the desktop" test "$(window_under $((X0 + 460)) $((Y0 + 330)))" = "$BACKDROP"
check "inside the shape belongs to the probe" test "$(window_under $((X0 + 150)) $((Y0 + 200)))" = "$WIN"

# Idle cost: processor time of every thread over 10 s, with a 200 ms timer running.
C0=$(cpu_ns $PROBE_PID)
sleep 10
C1=$(cpu_ns $PROBE_PID)
IDLE=$(awk -v d=$((C1 - C0)) 'BEGIN { printf "%.3f", 100 * d / 1e9 / 10 }')
echo "idle cost over 10 s: $(((C1 - C0) / 1000)) us of processor time = $IDLE % of one processor"
check "idle cost under 1 % of one processor ($IDLE %)" awk -v p="$IDLE" 'BEGIN { exit !(p < 1) }'
check "timers arrive while idle" test "$(count "$LOG" ' Timer ')" -gt 0

# A click outside the shape reaches nothing of the probe (the backdrop takes the keyboard).
BEFORE=$(count "$LOG" 'Button(Down|Up)')
xdotool mousemove $((X0 + 460)) $((Y0 + 330)) click 1
sleep 0.5
check "no message for a click outside the shape" test "$(count "$LOG" 'Button(Down|Up)')" -eq "$BEFORE"

# A click in the client area: client pixels (window 150,200 less the frame 3,29); the click
# takes the keyboard back.
xdotool mousemove $((X0 + 150)) $((Y0 + 200)) click 1
check "button down in client pixels" wait_for_line "$LOG" 'LeftButtonDown pt=147,171 '
check "button up in client pixels" wait_for_line "$LOG" 'LeftButtonUp pt=147,171 '

# Moving over the client area without a button.
xdotool mousemove $((X0 + 160)) $((Y0 + 210))
check "the mouse moving over the client" wait_for_line "$LOG" 'MouseMove pt=157,181 '
xdotool mousemove $((X0 + 170)) $((Y0 + 215))
check "and on" wait_for_line "$LOG" 'MouseMove pt=167,186 '

# Keys (before the push button takes the focus), with the pointer over the client area; a
# held Shift shows in the key table.
xdotool mousemove $((X0 + 150)) $((Y0 + 200))
xdotool key a
check "a key reaches the window" wait_for_line "$LOG" 'KeyDown pt=0,0 item=65 '
check "and its release" wait_for_line "$LOG" 'KeyUp pt=0,0 item=65 '
xdotool keydown Shift_L
check "a held key is down in the key table" wait_for_line "$LOG" '^async key=16 down=1 shift=1$'
xdotool key 5
check "a digit typed with Shift held" wait_for_line "$LOG" '^async key=53 down=[01] shift=1$'
xdotool keyup Shift_L
check "Shift's release" wait_for_line "$LOG" 'KeyUp pt=0,0 item=16 '
xdotool key Return
check "Return" wait_for_line "$LOG" 'KeyDown pt=0,0 item=13 '

# A beep ("b"): it takes its time, and the audio device, with its thread, goes about a second
# after the last tone.
THREADS=$(threads_of $PROBE_PID)
xdotool key b
# (120 ms, and the opening of the device on a busy machine)
check "a beep from the window takes its time" wait_for_line "$LOG" '^beep elapsed=(1[2-9][0-9]|[2-9][0-9][0-9])$'
echo "threads: $THREADS before the beep, $(threads_of $PROBE_PID) just after"
threads_back() { test "$(threads_of $PROBE_PID)" -eq "$THREADS"; }
check "the audio device is let go after the tone" wait_until threads_back

# The push button (client 250,160 - 350,190).
xdotool mousemove $((X0 + 3 + 300)) $((Y0 + 29 + 175)) click 1
check "the button's command" wait_for_line "$LOG" 'Command pt=0,0 item=101 code=0 '

# Minimising without a window manager: the window leaves the screen; mapped again from
# outside, it is restored.
map_state() { xwininfo -id "$WIN" | sed -n 's/^ *Map State: //p'; }
unmapped() { test "$(map_state)" = IsUnMapped; }
viewable() { test "$(map_state)" = IsViewable; }
xdotool mousemove $((X0 + 443)) $((Y0 + 16)) click 1
check "minimise box on the bare server: system command" wait_for_line "$LOG" 'SysCommand .* code=1 '
check "the window is told it is minimised" wait_for_line "$LOG" ' Size .* code=1 '
check "the minimised window leaves the screen" wait_until unmapped
check "the desktop shows where it was" wait_screen_shows $((X0 + 60)) $((Y0 + 220)) "$DESKTOP"
xdotool windowmap "$WIN"
check "mapped from outside: restored" wait_for_line "$LOG" 'SysCommand .* code=3 '
check "the window is told it is restored" wait_for_line "$LOG" ' Size .* code=0 size=474,328 '
check "the restored window is on the screen" wait_until viewable
check "the restored window shows its client" wait_screen_shows $((X0 + 60)) $((Y0 + 220)) "$CLIENT"

# Dragging the caption moves the window; the window is told of every move.
drag $((X0 + CAPTION_X)) $((Y0 + CAPTION_Y)) 60 40
NX=$((X0 + 60))
NY=$((Y0 + 40))
check "a caption drag moves the window on the bare server" wait_until stands_at "$WIN" "$NX,$NY"
check "the window is told where it is going" \
  wait_for_line "$LOG" "Moving .* rect=$NX,$NY,$((NX + 480)),$((NY + 360))$"
check "the moved window shows its client" wait_screen_shows $((NX + 60)) $((NY + 220)) "$CLIENT"
check "the desktop shows where the window was" wait_screen_shows $((X0 + 40)) $((Y0 + 230)) "$DESKTOP"

# The close box (window 465,16).
xdotool mousemove $((NX + 465)) $((NY + 16)) click 1
check "close box: system command" wait_for_line "$LOG" 'SysCommand .* code=2 '
check "close message" wait_for_line "$LOG" ' Close '
check "the probe ends by itself" wait_for_line "$LOG" '^exit 0$'
wait $PROBE_PID
check "exit code 0" test $? -eq 0

# ------------------------------------------------------------------------------------------
# 4. With a window manager: placement, dragging, minimising and restoring, keys.
openbox >"$OUT/openbox.out" 2>&1 &
PIDS+=($!)
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
check "openbox runs" wait_until wm_running
LOG="$OUT/wm.log"
"$PROBE" --log "$LOG" --at $X0 $Y0 2>"$OUT/wm.err" &
PROBE_PID=$!
PIDS+=($PROBE_PID)
WIN=$(timeout 20 xdotool search --sync --onlyvisible --name "$TITLE" | head -1)
check "the probe window is on the managed display" test -n "$WIN"
check "the window stands where the layer put it" wait_until stands_at "$WIN" "$X0,$Y0"
check "client colour inside the shape" wait_screen_shows $((X0 + 60)) $((Y0 + 220)) "$CLIENT"

drag $((X0 + CAPTION_X)) $((Y0 + CAPTION_Y)) 60 40
check "a caption drag moves the window under a window manager" wait_until stands_at "$WIN" "$NX,$NY"
check "the window is told where it is going" \
  wait_for_line "$LOG" "Moving .* rect=$NX,$NY,$((NX + 480)),$((NY + 360))$"

xdotool mousemove $((NX + 150)) $((NY + 200))
xdotool key a
check "a key reaches the managed window" wait_for_line "$LOG" 'KeyDown pt=0,0 item=65 '

# The minimise box, then the desktop brings the window back.
wm_state() { xprop -id "$WIN" WM_STATE _NET_WM_STATE 2>/dev/null; }
iconic() { wm_state | grep -q 'window state: Iconic' && wm_state | grep -q '_NET_WM_STATE_HIDDEN'; }
normal() { wm_state | grep -q 'window state: Normal' && ! wm_state | grep -q '_NET_WM_STATE_HIDDEN'; }
xdotool mousemove $((NX + 443)) $((NY + 16)) click 1
check "minimise box: system command" wait_for_line "$LOG" 'SysCommand .* code=1 '
check "the window is told it is minimised" wait_for_line "$LOG" ' Size .* code=1 '
check "the window manager shows it minimised" wait_until iconic
check "the desktop shows where the window was" wait_screen_shows $((NX + 60)) $((NY + 220)) "$DESKTOP"
xdotool windowactivate "$WIN"
check "restored by the desktop: system command" wait_for_line "$LOG" 'SysCommand .* code=3 '
check "the window is told it is restored" wait_for_line "$LOG" ' Size .* code=0 size=474,328 '
check "the window manager shows it again" wait_until normal
check "the restored window shows its client" wait_screen_shows $((NX + 60)) $((NY + 220)) "$CLIENT"
check "the restored window keeps its place" stands_at "$WIN" "$NX,$NY"

xdotool mousemove $((NX + 465)) $((NY + 16)) click 1
check "the probe ends through its close box" wait_for_line "$LOG" '^exit 0$'
wait $PROBE_PID
check "exit code 0" test $? -eq 0

finish
