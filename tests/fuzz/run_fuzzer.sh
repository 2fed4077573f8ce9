#!/usr/bin/env bash
# Runs one fuzz target over its seed corpus. New inputs go to a scratch folder, emptied first, so
# the run is the same every time and the corpus in the repository is never written to.
# Usage: run_fuzzer.sh <fuzzer> <corpus dir> <scratch dir> [libFuzzer options...]
set -euo pipefail
fuzzer=$1 corpus=$2 scratch=$3
shift 3
rm -rf "$scratch"
mkdir -p "$scratch/new"
cd "$scratch"
exec "$fuzzer" -artifact_prefix="$scratch/" -print_final_stats=1 "$@" "$scratch/new" "$corpus"
