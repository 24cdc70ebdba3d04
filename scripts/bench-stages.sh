#!/usr/bin/env bash
# Per-stage figures of every stage of the catalogue, from the release build, each the median of
# several runs:
#   load      the scene's load to the end of its first frame (components' Start included, so the
#             terrain stage's generation is in it), headless, wall milliseconds;
#   headless  game seconds per wall second over the autopilot's ride (--seed 1), the first frame left
#             out, so a terrain's start-up does not count against its speed; at the sim's default
#             1/60 s frames and at the longest frame (1/3 s), on which the target is set. Each of the
#             runs is one process that rides the stage R times (--repeat R, each ride from a fresh
#             engine, the same ride every time), so the process's own start-up (page faults, first
#             calls, cold caches) weighs on one ride of R only; the figure is the ride time's median
#             over all runs x R rides, and at 1/3 s the fastest ride's beside it (in brackets): a ride
#             is 10 to 120 ms, and on a busy machine the same ride in one process takes from 1x to
#             2x its fastest time;
#   frame     CPU per drawn frame at 1280x720 (default quality, hidden window; Xvfb when there is no
#             display) with the bike put at the stage's busiest spot and ridden on by the autopilot.
#             It is the difference of two runs, to 1 s and to 1 s + S, so that start-up, shader
#             compiling and the camera's swing to the new spot cancel out. Wall time per frame beside it,
#             and the CPU of the main thread alone (the game and the draws handed to the driver: with
#             software GL, its vertex and set-up work), which a loaded machine barely moves.
# Headless runs go one after another (they are quick); rendered runs too, since the software GL
# rasteriser takes every core. The load average is printed with the table: compare ratios of one run.
#
#   scripts/bench-stages.sh [--runs N] [--repeat R] [--seconds S] [--only SCENE]... [--no-render] [--doc]
#
# --doc also writes the table into docs/performance.md, section "Stages" (between its marker comments).
set -euo pipefail
cd "$(dirname "$0")/.."

runs=3 repeat=10 seconds=3 render=1 doc=0
only=()
args=("$@")
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift ;;
    --repeat) repeat=$2; shift ;;
    --seconds) seconds=$2; shift ;;
    --only) only+=("$2"); shift ;;
    --no-render) render=0 ;;
    --doc) doc=1 ;;
    -h|--help) sed -n 2,26p "$0"; exit 0 ;;
    *) echo "bench-stages: unknown argument '$1'" >&2; exit 2 ;;
  esac
  shift
done

sim=build/release/src/app/gorgeleap-sim
if [ -z "${BENCH_STAGES_INNER:-}" ]; then
  scripts/setup.sh
  cmake --preset release >/dev/null && cmake --build --preset release -j"$(nproc)" --target gorgeleap-sim >/dev/null
  if [ "$render" = 1 ]; then BENCH_STAGES_INNER=1 exec scripts/with-display.sh "$0" "${args[@]}"; fi
fi

# The busiest view of each stage: the route marker the bike is put on (facing the next one), where
# the most meshes are in the chase camera's view, found by rendering a frame at every eighth marker
# (the report's "drawnItems"). Mostly the start straight, with the whole stage ahead.
busiest_marker() {
  case "$1" in
    level13_candidate|level10_candidate) echo 5 ;;
    level6_jump_candidate) echo 16 ;;  # marker 8 is on the first kicker: the bike would fall off it
    *) echo 8 ;;
  esac
}

export ALSOFT_DRIVERS=null
out=build/bench-stages
mkdir -p "$out"
mapfile -t stages < <(sed -n '/scene_names = {/,/};/p' src/stage/MenuSetter.cpp | grep -o '"[^"]*"' | tr -d '"')
[ "${#stages[@]}" -gt 0 ] || { echo "bench-stages: no catalogue in src/stage/MenuSetter.cpp" >&2; exit 2; }

median() { sort -g | awk '{a[NR] = $1} END {if (NR) print a[int((NR + 1) / 2)]; else print "nan"}'; }
field() { jq -r "$1" "$2"; }

# The script that puts the bike on marker N of SCENE, facing marker N + 1, and leaves it to the autopilot.
spot_input() {
  local scene=$1 n=$2
  jq -r --arg n "$n" '
    (.objects[] | select(.name == "route")) as $r
    | ($r.position // [0, 0, 0]) as $o
    | ($r.children[] | select(.name == $n) | .position) as $a
    | (($r.children[] | select(.name == (($n | tonumber) + 1 | tostring)) | .position) // [$a[0], $a[1], $a[2] + 1]) as $b
    | (atan2($b[0] - $a[0]; $b[2] - $a[2]) * 180 / 3.14159265) as $yaw
    | "0.02 set rigid_bike/Transform.position \($a[0] + $o[0]) \($a[1] + $o[1] + 0.5) \($a[2] + $o[2])",
      "0.02 set rigid_bike/Transform.eulerAngles 0 \($yaw) 0"' "assets/scenes/$scene.json"
}

# cpu_run NAME SECONDS SIMARGS...: one rendered run; prints "cpu_seconds wall_seconds frames_drawn main_thread_seconds".
cpu_run() {
  local name=$1 secs=$2; shift 2
  local TIMEFORMAT='%U %S %R' t
  t=$( { time "$sim" --render 1280x720 --seconds "$secs" --report "$out/$name.json" "$@" >/dev/null 2>"$out/$name.log"; } 2>&1 ) || true
  echo "$t $(field '"\(.framesDrawn // 0) \((.mainThreadCpuMilliseconds // 0) / 1000)"' "$out/$name.json" 2>/dev/null || echo 0 0)" |
    awk '{print $1 + $2, $3, $4, $5}'
}

rows=()
load_start=$(cut -d' ' -f1-3 /proc/loadavg)
for i in "${!stages[@]}"; do
  scene=${stages[$i]} n=$((i + 1))
  [ -f "assets/scenes/$scene.json" ] || continue
  if [ "${#only[@]}" -gt 0 ] && ! printf '%s\n' "${only[@]}" | grep -qx "$scene"; then continue; fi
  : > "$out/$scene.headless"
  : > "$out/$scene.rides"
  : > "$out/$scene.longest"
  for _ in $(seq 1 "$runs"); do
    "$sim" --scene "$scene" --autopilot --seed 1 --repeat "$repeat" --data-dir "$out/data" --report "$out/$scene.json" >/dev/null 2>&1 || true
    jq -r '"\(.loadMilliseconds) \(.gameSeconds) \(.autopilot.finished)"' "$out/$scene.json" >> "$out/$scene.headless"
    jq -r '.repeats.runs[] | "\(.runMilliseconds)"' "$out/$scene.json" >> "$out/$scene.rides"
    # The longest frame the engine takes (every fixed step still run): a headless run has no
    # display to keep up with, so this is the speed the target is set on.
    "$sim" --scene "$scene" --autopilot --seed 1 --dt 0.3333333 --repeat "$repeat" --data-dir "$out/data" --report "$out/$scene.json" >/dev/null 2>&1 || true
    jq -r '.gameSeconds as $s | .repeats.runs[] | "\($s) \(.runMilliseconds)"' "$out/$scene.json" >> "$out/$scene.longest"
  done
  load=$(cut -d' ' -f1 "$out/$scene.headless" | median)
  ride=$(cut -d' ' -f2 "$out/$scene.headless" | median)
  finished=$(cut -d' ' -f3 "$out/$scene.headless" | sort | uniq | paste -sd/)
  speed=$(awk -v s="$ride" -v ms="$(median < "$out/$scene.rides")" 'BEGIN {print s * 1000 / ms}')
  longest_ride=$(cut -d' ' -f1 "$out/$scene.longest" | median)
  longest=$(awk -v s="$longest_ride" -v ms="$(cut -d' ' -f2 "$out/$scene.longest" | median)" 'BEGIN {print s * 1000 / ms}')
  fastest=$(awk -v s="$longest_ride" -v ms="$(cut -d' ' -f2 "$out/$scene.longest" | sort -g | head -1)" 'BEGIN {print s * 1000 / ms}')
  cpu="-" wall="-" main="-" marker="-"
  if [ "$render" = 1 ]; then
    marker=$(busiest_marker "$scene")
    spot_input "$scene" "$marker" > "$out/$scene.spot.txt"
    : > "$out/$scene.frame"
    for _ in $(seq 1 "$runs"); do
      a=$(cpu_run "$scene.short" 1 --scene "$scene" --autopilot --seed 1 --data-dir "$out/data" --input "$out/$scene.spot.txt")
      b=$(cpu_run "$scene.long" "$(awk -v s="$seconds" 'BEGIN {print 1 + s}')" --scene "$scene" --autopilot --seed 1 \
        --data-dir "$out/data" --input "$out/$scene.spot.txt")
      echo "$a $b" | awk '{f = $7 - $3; if (f > 0) printf "%.1f %.1f %.1f\n", ($5 - $1) * 1000 / f, ($6 - $2) * 1000 / f, ($8 - $4) * 1000 / f; else print "nan nan nan"}' \
        >> "$out/$scene.frame"
    done
    cpu=$(cut -d' ' -f1 "$out/$scene.frame" | median)
    wall=$(cut -d' ' -f2 "$out/$scene.frame" | median)
    main=$(cut -d' ' -f3 "$out/$scene.frame" | median)
  fi
  rows+=("$(printf '| %d | %s | %.0f | %.0f | %.0f (%.0f) | %.1f (%s) | %s | %s | %s | %s |' "$n" "$scene" "$load" "$speed" "$longest" "$fastest" "$ride" "$finished" "$cpu" "$wall" "$main" "$marker")")
  echo "bench-stages: ${rows[-1]}" >&2
done
load_end=$(cut -d' ' -f1-3 /proc/loadavg)

gl=""
if [ "$render" = 1 ]; then gl=$(cat "$out"/*.long.log | sed -n 's/.*Render: \(.*\) ([0-9]*x[0-9]* pixels).*/\1/p' | head -1); fi
table=$(
  echo "Release build, $(nproc) cores, load average $load_start at the start and $load_end at the end;"
  echo "${gl:-headless only}; medians of $runs runs (headless: of $runs x $repeat rides); frames over $seconds s at 1280x720, default quality."
  echo
  echo "| # | stage | load (ms) | headless at 1/60 s frames (game s per wall s) | headless at 1/3 s frames (target ≥ 1000; fastest ride) | autopilot's ride (game s, finished) | frame CPU (ms, all threads) | frame wall (ms; target < 16.7) | frame CPU of the main thread (ms) | busiest marker |"
  echo "|---|---|---|---|---|---|---|---|---|---|"
  printf '%s\n' "${rows[@]}"
)
echo "$table"

if [ "$doc" = 1 ]; then
  # The table goes between the section's two marker comments; the prose around them stays.
  begin="<!-- bench-stages: the table below is written by scripts/bench-stages.sh --doc -->" end="<!-- /bench-stages -->"
  grep -qxF "$begin" docs/performance.md || printf '\n## Stages\n\n%s\n%s\n' "$begin" "$end" >> docs/performance.md
  printf '%s\n' "$table" > "$out/table.md"
  awk -v begin="$begin" -v end="$end" -v table="$out/table.md" '
    $0 == begin { print; while ((getline line < table) > 0) print line; skip = 1; next }
    $0 == end { skip = 0 }
    !skip { print }' docs/performance.md > "$out/performance.md"
  mv "$out/performance.md" docs/performance.md
fi
