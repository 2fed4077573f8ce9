#!/usr/bin/env bash
# Installs what is missing, builds into build/ and starts the game. The game keeps its settings
# and saved grids in the directory it is started from, so run this from wherever you want them.
set -euo pipefail
here="$(pwd)"
root="$(cd "$(dirname "$0")" && pwd)"
cd "$root"
source scripts/deps.sh
tamblo_install_deps
tamblo_build build
cd "$here"
exec "$root/build/Tamblo-demo126" "$@"
