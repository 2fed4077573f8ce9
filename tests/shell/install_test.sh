#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what a Linux desktop needs from it: the
# launcher on the PATH, the game, a valid desktop entry and the icon at every size.
#   install_test.sh <build dir> <scratch dir>
set -uo pipefail
BUILD=$1
WORK=$2
rm -rf "$WORK"
mkdir -p "$WORK"

FAILURES=0
check() {  # check <description> <command...>
  local what=$1
  shift
  if "$@"; then echo "ok   $what"; else echo "FAIL $what"; FAILURES=$((FAILURES + 1)); fi
}

PREFIX="$WORK/prefix"
cmake --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log" 2>&1
check "cmake --install succeeds" test $? -eq 0

check "the launcher is on the PATH and executable" test -x "$PREFIX/bin/tamblo"
check "the game is installed under its expected name" test -x "$PREFIX/libexec/tamblo/Tamblo-demo126"
ENTRY="$PREFIX/share/applications/tamblo.desktop"
check "the desktop entry is installed" test -f "$ENTRY"
check "the desktop entry is valid" desktop-file-validate "$ENTRY"
check "the desktop entry starts the launcher" grep -qx 'Exec=tamblo' "$ENTRY"
check "the desktop entry names the icon" grep -qx 'Icon=tamblo' "$ENTRY"
for size in 16 24 32 48 64 128 256; do
  icon="$PREFIX/share/icons/hicolor/${size}x${size}/apps/tamblo.png"
  check "icon ${size}x${size} is a PNG of that size" \
    test "$(identify -format '%m %wx%h' "$icon" 2>/dev/null)" = "PNG ${size}x${size}"
done

# The launcher starts the game in the player's data folder. Without a display the game says so in
# one line and ends with 1; a launcher that cannot find the game would end with 127.
run_launcher() {  # run_launcher <launcher> <home>: sets RC and ERR
  ERR=$(env -i PATH=/usr/bin:/bin HOME="$2" SDL_VIDEODRIVER=x11 "$1" 2>&1 >/dev/null)
  RC=$?
}
run_launcher "$PREFIX/bin/tamblo" "$WORK/home"
check "the launcher runs the game (no display: exit 1)" test "$RC" -eq 1
check "the game says why in one line" test "$(printf '%s\n' "$ERR" | wc -l)" -eq 1
check "the data folder is made under the home" test -d "$WORK/home/.local/share/tamblo"

# A moved installation still finds its game.
mv "$PREFIX" "$WORK/moved"
run_launcher "$WORK/moved/bin/tamblo" "$WORK/home2"
check "a moved installation still runs the game" test "$RC" -eq 1
# XDG_DATA_HOME wins over the home folder.
ERR=$(env -i PATH=/usr/bin:/bin HOME="$WORK/home3" XDG_DATA_HOME="$WORK/xdg" SDL_VIDEODRIVER=x11 \
  "$WORK/moved/bin/tamblo" 2>&1 >/dev/null)
check "XDG_DATA_HOME chooses the data folder" test -d "$WORK/xdg/tamblo"

echo "$FAILURES failure(s)"
test "$FAILURES" -eq 0
