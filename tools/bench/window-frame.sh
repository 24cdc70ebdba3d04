#!/usr/bin/env bash
# CPU per shown frame of the game in its own window (not the sim's hidden one), riding the bike off
# on the test ground uncapped, so every frame is drawn and swapped: the whole process's CPU, the
# main thread's alone, and the wall time, per swap counted by tools/bench/swapcount.c, over S
# seconds after a warm-up. Builds given in turn are measured alternately, R turns, and each line
# is one run, so that a loaded machine's drift falls on every build alike.
#
#   tools/bench/window-frame.sh [--quality Q] [--runs R] [--seconds S] [--scene NAME] BUILD_DIR...
#
# BUILD_DIR is a release tree (build/release, or an old work tree's); prints
# "build run cpu_ms main_ms wall_ms frames" lines, then the medians per build.
set -euo pipefail
cd "$(dirname "$0")/../.."

quality=medium runs=3 seconds=4 warmup=2 scene=tests/bike_testground
builds=()
while [ $# -gt 0 ]; do
  case "$1" in
    --quality) quality=$2; shift ;;
    --runs) runs=$2; shift ;;
    --seconds) seconds=$2; shift ;;
    --scene) scene=$2; shift ;;
    -h|--help) sed -n 2,11p "$0"; exit 0 ;;
    *) builds+=("$1") ;;
  esac
  shift
done
[ "${#builds[@]}" -gt 0 ] || { echo "window-frame: name at least one build directory" >&2; exit 2; }
if [ -z "${WINDOW_FRAME_INNER:-}" ]; then
  out=build/window-frame
  mkdir -p "$out"
  cc -shared -fPIC -O2 -o "$out/swapcount.so" tools/bench/swapcount.c -ldl
  args=(--quality "$quality" --runs "$runs" --seconds "$seconds" --scene "$scene" "${builds[@]}")
  WINDOW_FRAME_INNER=1 exec scripts/with-display.sh "$0" "${args[@]}"
fi

out=build/window-frame
tick=$(getconf CLK_TCK)
export ALSOFT_DRIVERS=null
ticks() { awk '{print $14 + $15}' "$1"; }
swaps() { cat "$out/swaps" 2>/dev/null || echo 0; }

# run BUILD: one measured run; prints "cpu_ms main_ms wall_ms frames" per frame.
run() {
  local game=$1/src/app/gorgeleap pid c0 m0 f0 t0 c1 m1 f1 t1
  rm -f "$out/swaps"
  SWAPCOUNT_FILE="$out/swaps" LD_PRELOAD="$PWD/$out/swapcount.so" "$game" --scene "$scene" --quality "$quality" \
    --input tools/bench/drive.txt --uncapped --quit-after $((warmup + seconds + 2)) >/dev/null 2>"$out/last.log" &
  pid=$!
  sleep "$warmup"
  c0=$(ticks "/proc/$pid/stat") m0=$(ticks "/proc/$pid/task/$pid/stat") f0=$(swaps) t0=$(date +%s.%N)
  sleep "$seconds"
  c1=$(ticks "/proc/$pid/stat") m1=$(ticks "/proc/$pid/task/$pid/stat") f1=$(swaps) t1=$(date +%s.%N)
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
  awk -v c=$((c1 - c0)) -v m=$((m1 - m0)) -v f=$((f1 - f0)) -v t="$tick" -v a="$t0" -v b="$t1" 'BEGIN {
    if (f <= 0) { print "nan nan nan 0"; exit }
    printf "%.2f %.2f %.2f %d\n", c * 1000 / t / f, m * 1000 / t / f, (b - a) * 1000 / f, f }'
}

: > "$out/runs"
for turn in $(seq 1 "$runs"); do
  for b in "${builds[@]}"; do echo "$b $turn $(run "$b")" | tee -a "$out/runs"; done
done
median() { sort -g | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
echo "medians over $runs runs of ${seconds} s, $quality, load $(cut -d' ' -f1-3 /proc/loadavg):"
for b in "${builds[@]}"; do
  line="$b"
  for col in 3 4 5; do line="$line $(awk -v b="$b" '$1 == b {print $'$col'}' "$out/runs" | median)"; done
  echo "$line   (cpu_ms main_ms wall_ms)"
done
