#!/usr/bin/env bash
# Keeps bench/summary.sh working: every benchmark runs once, very briefly, and the table must have
# a figure in every row. Nothing here judges speed: the figures of so short a run mean nothing.
set -uo pipefail
OUTPUT=$(TAMBLO_BENCH_REPETITIONS=1 TAMBLO_BENCH_MIN_TIME=0.001 bash "$1/bench/summary.sh" "$2" 2>&1)
RC=$?
echo "$OUTPUT"
[ "$RC" -eq 0 ] || [ "$RC" -eq 1 ] || { echo "the summary failed ($RC)"; exit 1; }
ROWS=$(echo "$OUTPUT" | grep -c ' | .* | .* | ')
[ "$ROWS" -ge 20 ] || { echo "the table is short: $ROWS lines"; exit 1; }
! echo "$OUTPUT" | grep -E '\| (nan|-nan|0\.0 ns)' || { echo "a figure is empty"; exit 1; }
