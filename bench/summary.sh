#!/usr/bin/env bash
# Runs every benchmark and prints one table: what is measured, the figure on this machine, the
# goal it is held to, and whether it is met. Figures are CPU times, the median of a few runs.
#   bench/summary.sh [build dir]       (default: build; run ./test.sh or a build first)
# Exits with 1 when a goal is missed, 2 when a benchmark is missing or fails.
set -uo pipefail
BUILD=${1:-build}
BIN="$BUILD/bench"
REPS=${TAMBLO_BENCH_REPETITIONS:-5}
MIN_TIME=${TAMBLO_BENCH_MIN_TIME:-0.5}  # seconds a benchmark runs at least, each repetition
command -v jq >/dev/null || { echo "bench/summary.sh needs jq (scripts/deps.sh installs it)"; exit 2; }
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT

run() {  # run <bench executable name> [filter]
  local exe="$BIN/$1"
  [ -x "$exe" ] || { echo "missing $exe: build first" >&2; exit 2; }
  echo "running $1 ..." >&2
  "$exe" --benchmark_repetitions="$REPS" --benchmark_report_aggregates_only=true \
    --benchmark_min_time="$MIN_TIME" --benchmark_format=json --benchmark_filter="${2:-.}" >"$OUT/$1.json" 2>"$OUT/$1.err" ||
    { cat "$OUT/$1.err" >&2; echo "$1 failed" >&2; exit 2; }
}

# The median of the repetitions, or the one run when there is a single repetition.
PICK='.benchmarks | (map(select(.name == $n + "_median")) + map(select(.name == $n))) | .[0] // empty'
# ns <bench> <benchmark name>: the CPU time in nanoseconds.
ns() {
  local v
  v=$(jq -r --arg n "$2" "$PICK"' | .cpu_time * ({"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[.time_unit])' "$OUT/$1.json")
  found "$1 $2" "$v"
}
# counter <bench> <benchmark name> <counter>
counter() {
  local v
  v=$(jq -r --arg n "$2" --arg c "$3" "$PICK"' | .[$c] // empty' "$OUT/$1.json")
  found "$1 $2 $3" "$v"
}
found() {  # a figure that is not there must not pass for zero
  if [ -z "$2" ] || [ "$2" = null ]; then echo "$1" >>"$OUT/missing"; echo 1; else echo "$2"; fi
}

ROWS=()
MISSED=0
row() {  # row <what> <figure> <goal> <met: 1, 0 or "-">
  local verdict="-"
  case "$4" in 1) verdict="yes" ;; 0) verdict="NO"; MISSED=$((MISSED + 1)) ;; esac
  ROWS+=("$1|$2|$3|$verdict")
}
# Time in the unit that reads best.
human() { awk -v t="$1" 'BEGIN { if (t < 1e3) printf "%.1f ns", t; else if (t < 1e6) printf "%.1f µs", t / 1e3;
                               else if (t < 1e9) printf "%.2f ms", t / 1e6; else printf "%.2f s", t / 1e9 }'; }
below() { awk -v a="$1" -v b="$2" 'BEGIN { print (a < b) ? 1 : 0 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", a / b }'; }

run geometry_bench
run model_bench 'BM_DeriveAndPrepare|BM_CellAt'
run render_bench
run library_bench 'BM_ProveAllLevels'
run winsys_draw_bench

t=$(ns geometry_bench BM_CanonicalCellRewrite)
row "canonical rewrite of a 10-letter cell name" "$(human "$t")" "< 300 ns" "$(below "$t" 300)"
for arg in 0 1; do
  what="corner and outline lists, 100 hexagons"
  [ $arg = 1 ] && what="$what sharing cells"
  t=$(ns geometry_bench "BM_CornerAndOutlineLists100/$arg")
  row "$what" "$(human "$t")" "< 5 ms" "$(below "$t" 5e6)"
done

declare -A DERIVE HEX
for size in 50 500 5000; do
  DERIVE[$size]=$(ns model_bench "BM_DeriveAndPrepare/$size")
  HEX[$size]=$(counter model_bench "BM_DeriveAndPrepare/$size" full_hexagons)
done
t=${DERIVE[50]}
row "grid derivation and prepare, ${HEX[50]} hexagons" "$(human "$t")" "< 2 ms" "$(below "$t" 2e6)"
for pair in "50 500" "500 5000"; do
  set -- $pair
  grow=$(ratio "${DERIVE[$2]}" "${DERIVE[$1]}")
  more=$(ratio "${HEX[$2]}" "${HEX[$1]}")
  # The goal is 15 times the cost for 10 times the hexagons; scale it to the real hexagon counts.
  limit=$(awk -v m="$more" 'BEGIN { printf "%.1f", 1.5 * m }')
  row "derivation growth, ${HEX[$1]} to ${HEX[$2]} hexagons (${more}×)" "${grow}×" "≤ ${limit}×" \
    "$(awk -v g="$grow" -v l="$limit" 'BEGIN { print (g <= l) ? 1 : 0 }')"
done
t=$(ns model_bench BM_CellAt)
row "cellAt on the ${HEX[5000]}-hexagon grid" "$(human "$t")" "< 20 µs" "$(below "$t" 2e4)"

for size in 40 70; do
  paint=$(ns render_bench "BM_OrdinaryPaint/$size/0")
  copies=$(ns render_bench "BM_TwoBlockCopies/$size")
  row "ordinary paint, largest puzzle, cell size $size" "$(human "$paint")" "< 2 ms" "$(below "$paint" 2e6)"
  r=$(ratio "$paint" "$copies")
  row "  the same against two full-size copies ($(human "$copies"))" "${r}×" "≤ 5×" \
    "$(awk -v r="$r" 'BEGIN { print (r <= 5) ? 1 : 0 }')"
  t=$(ns render_bench "BM_OrdinaryPaint/$size/1")
  row "  with pencil marks in half the empty cells" "$(human "$t")" "< 2 ms" "$(below "$t" 2e6)"
  t=$(ns render_bench "BM_BackgroundPass/$size")
  row "background pass, cell size $size" "$(human "$t")" "(no goal)" "-"
done

t=$(ns library_bench BM_ProveAllLevels)
row "uniqueness proofs, 10 puzzles × 7 levels" "$(human "$t")" "< 1 s" "$(below "$t" 1e9)"

t=$(ns winsys_draw_bench BM_FillAndOutlineTriangles/1)
row "500 triangles filled and outlined (980 × 820 bitmap)" "$(human "$t")" "(floor, no goal)" "-"
t=$(ns winsys_draw_bench BM_DrawDigits)
row "200 one-digit texts" "$(human "$t")" "(floor, no goal)" "-"
t=$(ns winsys_draw_bench BM_BlockCopyFullSize)
row "one full-size block copy" "$(human "$t")" "(floor, no goal)" "-"

if [ -s "$OUT/missing" ]; then
  echo "figures missing from the benchmarks' output:" >&2
  cat "$OUT/missing" >&2
  exit 2
fi
{
  echo "measurement|figure|goal|met"
  echo "---|---|---|---"
  printf '%s\n' "${ROWS[@]}"
} | column -t -s '|' -o ' | '
echo
echo "median CPU time of $REPS runs; $MISSED goal(s) missed"
[ "$MISSED" -eq 0 ]
