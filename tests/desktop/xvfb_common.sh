# Helpers shared by the real-desktop tests; sourced after OUT (the output folder) is set.
#   need_tools <tool...>    start_xvfb    check <what> <command...>    finish
# Screenshots come from the server's own framebuffer (Xvfb -fbdir), not from `xwd -root`: xwd
# reads the window tree and fills a shaped window's whole rectangle, showing black where the
# shape leaves the desktop visible; the framebuffer holds what the screen really shows.

need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "missing $tool (see scripts/deps.sh)"; exit 1; }
  done
}

# Every process started in the background joins PIDS and is stopped when the script ends.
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
finish() {
  echo "$FAILURES failure(s)"
  test "$FAILURES" -eq 0
}

# Starts an Xvfb on a free display number, its framebuffer in $OUT/fb; sets DISPLAY.
FBDIR="$OUT/fb"
start_xvfb() {
  local fifo="$OUT/displayfd"
  rm -f "$fifo"
  mkfifo "$fifo"
  mkdir -p "$FBDIR"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -fbdir "$FBDIR" 3>"$fifo" >"$OUT/xvfb.err" 2>&1 &
  PIDS+=($!)
  local n
  read -r -t 20 n <"$fifo" || { echo "Xvfb did not start"; exit 1; }
  rm -f "$fifo"
  export DISPLAY=":$n"
}

screenshot() { convert "xwd:$FBDIR/Xvfb_screen0" "$1"; }

# Waits (up to 20 s) for the command to succeed.
wait_until() {
  local i
  for ((i = 0; i < 200; ++i)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

pixel() {  # pixel <png> <x> <y>: #RRGGBB
  # (convert spins on a crop without coordinates)
  [[ "$2" =~ ^[0-9]+$ && "$3" =~ ^[0-9]+$ ]] || return 1
  convert "$1" -crop "1x1+$2+$3" +repage -depth 8 txt:- | tail -1 | grep -oE '#[0-9A-F]{6}' | head -1
}

# Override-redirect: placed by the program, never on a taskbar.
is_popup() { test -n "$1" && xwininfo -id "$1" 2>/dev/null | grep -q 'Override Redirect State: yes'; }
# Whether the first window stands above the second (xwininfo lists the top of the stack first).
stands_above() {
  local order a b
  order=$(xwininfo -root -children | awk '/^ +0x/ { print $1 }')
  a=$(grep -nx "$(printf '0x%x' "$1")" <<<"$order" | cut -d: -f1)
  b=$(grep -nx "$(printf '0x%x' "$2")" <<<"$order" | cut -d: -f1)
  test -n "$a" -a -n "$b" && test "$a" -lt "$b"
}
