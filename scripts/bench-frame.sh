#!/usr/bin/env bash
# Side-by-side frame cost of the game and of X-Moto (the peer), measured the same way on the same
# display: CPU per shown frame on a level (uncapped, and in the paced game window with the bike
# standing), idle CPU on the title and on a still menu, resident memory and the time from launch to
# the first shown frame. Each figure is the median of several runs. The uncapped level runs are
# the sim riding the bike off (tools/bench/drive.txt) in a hidden window; the rest run the game. Frames are counted outside
# both programs, by a preloaded wrapper of SDL's swap (tools/bench/swapcount.c); CPU is the whole
# process (llvmpipe's rasteriser threads included) from /proc.
#
#   scripts/bench-frame.sh [--with-peer] [--runs N] [--seconds S]
#
# --with-peer installs X-Moto from Debian (apt, sudo when not root) for this script only; without
# it the peer's rows are measured when X-Moto is already installed and left out otherwise.
# Runs under the current X display, or a private 1280x720 Xvfb (scripts/with-display.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

with_peer=0 runs=3 seconds=4 warmup=2
args=("$@")
while [ $# -gt 0 ]; do
  case "$1" in
    --with-peer) with_peer=1 ;;
    --runs) runs=$2; shift ;;
    --seconds) seconds=$2; shift ;;
    -h|--help) sed -n 2,13p "$0"; exit 0 ;;
    *) echo "bench-frame: unknown argument '$1'" >&2; exit 2 ;;
  esac
  shift
done

if [ -z "${BENCH_FRAME_INNER:-}" ]; then
  xmoto=$(command -v xmoto || ls /usr/games/xmoto 2>/dev/null || true)
  if [ "$with_peer" = 1 ] && [ -z "$xmoto" ]; then
    sudo=""; [ "$(id -u)" = 0 ] || sudo=sudo
    $sudo apt-get install -y xmoto >/dev/null
  fi
  [ -x build/release/src/app/gorgeleap ] || { cmake --preset release >/dev/null && cmake --build --preset release -j"$(nproc)"; }
  mkdir -p build/bench-frame
  cc -shared -fPIC -O2 -o build/bench-frame/swapcount.so tools/bench/swapcount.c -ldl
  BENCH_FRAME_INNER=1 exec scripts/with-display.sh "$0" "${args[@]}"
fi

game=build/release/src/app/gorgeleap
out=build/bench-frame
xmoto=$(command -v xmoto || ls /usr/games/xmoto 2>/dev/null || true)
tick=$(getconf CLK_TCK)
export ALSOFT_DRIVERS=null

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
swaps() { cat "$out/swaps" 2>/dev/null || echo 0; }

# A program that ended (or crashed) before its measurement was over gives no figure; the run is
# made again.
ended() {
  echo "bench-frame: '$1' ended during the measurement; running it again" >&2
  wait "$2" 2>/dev/null || true
}

# measure NAME COMMAND...: one run; prints "ms_per_frame cpu_percent rss_mib first_frame_s fps".
measure() {
  rm -f "$out/swaps" "$out/swaps.times"
  local pid first=""
  # The wrapper stamps the first swap against the clock read here, just before the launch.
  SWAPCOUNT_FILE="$out/swaps" SWAPCOUNT_START=$(date +%s.%N) LD_PRELOAD="$PWD/$out/swapcount.so" "$@" \
    >/dev/null 2>"$out/last.log" &
  pid=$!
  for _ in $(seq 1 2000); do
    grep -qs first_swap "$out/swaps.times" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.005
  done
  first=$(awk '$1 == "first_swap" {print $2}' "$out/swaps.times" 2>/dev/null || true)
  sleep "$warmup"
  local c0 f0 c1 f1 rss
  c0=$(cpu_ticks "$pid" 2>/dev/null) || { ended "$1" "$pid"; return 1; }
  f0=$(swaps)
  sleep "$seconds"
  c1=$(cpu_ticks "$pid" 2>/dev/null) && rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null) ||
    { ended "$1" "$pid"; return 1; }
  f1=$(swaps)
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
  awk -v c=$((c1 - c0)) -v f=$((f1 - f0)) -v t="$tick" -v s="$seconds" -v r="$rss" -v ff="${first:-nan}" 'BEGIN {
    cpu = c / t; printf "%.1f %.0f %.0f %.2f %.0f\n", (f > 0 ? cpu * 1000 / f : 0), cpu * 100 / s, r / 1024, ff, f / s }'
}

# measure_sim ARGS...: an uncapped run of the sim (hidden window, drawing as fast as it can) on a
# level the bike rides through, so every frame is drawn; prints the same columns as measure (the
# launch-to-first-frame column is left empty: the game measures that). Like the peer's figure,
# which is taken after a warm-up, it leaves out the start: a 1 s run's CPU and frames (loading,
# compiling shaders) are taken off those of a run 4 s longer.
sim=build/release/src/app/gorgeleap-sim
sim_run() {  # SECONDS ARGS...: prints "cpu_seconds frames"
  local before after frames s=$1; shift
  # `times` must run in this shell: in a $(...) it would count the subshell's children.
  times > "$out/times"; before=$(tail -1 "$out/times")
  "$sim" --render 1280x720 --seconds "$s" --input tools/bench/drive.txt --report "$out/sim.json" "$@" \
    >/dev/null 2>"$out/last.log"
  times > "$out/times"; after=$(tail -1 "$out/times")
  frames=$(grep -o '"framesDrawn": *[0-9]*' "$out/sim.json" | grep -o '[0-9]*$')
  awk -v b="$before" -v a="$after" -v f="$frames" 'function sec(t,  m, s) { split(t, m, "m"); s = m[2]; sub("s", "", s); return m[1] * 60 + s }
    BEGIN { split(b, x, " "); split(a, y, " "); printf "%.3f %d\n", sec(y[1]) + sec(y[2]) - sec(x[1]) - sec(x[2]), f }'
}
measure_sim() {
  local short long
  short=$(sim_run 1 "$@")
  long=$(sim_run $((1 + seconds)) "$@")
  echo "$short $long" | awk '{ f = $4 - $2; printf "%.1f 0 0 nan %.0f\n", (f > 0 ? ($3 - $1) * 1000 / f : 0), f }'
}

# median NAME COMMAND...: the median of each column over the runs, saved as NAME.
median() {
  local name=$1; shift
  local how=measure
  if [ "$1" = measure_sim ]; then how=measure_sim; shift; fi
  for _ in $(seq 1 "$runs"); do $how "$@" || $how "$@" || $how "$@"; done > "$out/$name.runs"
  for col in 1 2 3 4 5; do cut -d' ' -f$col "$out/$name.runs" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; done |
    paste -sd' ' > "$out/$name"
}
get() { cut -d' ' -f"$2" "$out/$1"; }

stage=$(ls assets/scenes/*.json | xargs -n1 basename | sed 's/\.json$//' | grep -v -x -e start -e menu | head -1 || true)
median level_default measure_sim --scene tests/bike_testground
gl=$(sed -n 's/.*Render: \(.*\) ([0-9]*x[0-9]* pixels).*/\1/p' "$out/last.log" | head -1)
median level_low measure_sim --quality low --scene tests/bike_testground
median level_high measure_sim --quality high --scene tests/bike_testground
median level_window "$game" --scene tests/bike_testground
if [ -n "$stage" ]; then median stage_default measure_sim --scene "$stage"; fi
median idle_title "$game" --scene start
median idle_menu "$game" --scene tests/still_menu
median empty_window "$game" --scene tests/empty_window
median game_menu "$game"  # the game as a player starts it: on the stage-select menu
if [ -n "$xmoto" ]; then
  peer=("$xmoto" -win -res 1280x720 --nowww --nosound)
  median peer_level "${peer[@]}" --timedemo -l _iL00_
  median peer_window "${peer[@]}" -l _iL00_
  median peer_menu "${peer[@]}"
fi

ratio() { [ -n "$xmoto" ] && awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2fx", a / b; else print "-" }' || echo "-"; }
peerv() { [ -n "$xmoto" ] && get "$1" "$2" || echo "-"; }

echo "Gorge Leap vs X-Moto at 1280x720, $(nproc) cores, ${gl:-GL},"
echo "LP_NUM_THREADS=${LP_NUM_THREADS:-unset, so llvmpipe runs one thread per core}; medians of $runs runs of ${seconds} s"
echo
echo "| | Gorge Leap | X-Moto | ratio |"
echo "|---|---|---|---|"
row() { echo "| $1 | $2 | $3 | $4 |"; }
row "CPU per frame, test ground, uncapped, default quality (ms)" "$(get level_default 1)" "$(peerv peer_level 1)" "$(ratio "$(get level_default 1)" "$(peerv peer_level 1)")"
row "CPU per frame, test ground, uncapped, low quality (ms)" "$(get level_low 1)" "$(peerv peer_level 1)" "$(ratio "$(get level_low 1)" "$(peerv peer_level 1)")"
row "CPU per frame, test ground, uncapped, high quality (ms)" "$(get level_high 1)" "$(peerv peer_level 1)" "$(ratio "$(get level_high 1)" "$(peerv peer_level 1)")"
if [ -n "$stage" ]; then row "CPU per frame, $stage, uncapped, default quality (ms)" "$(get stage_default 1)" "$(peerv peer_level 1)" "$(ratio "$(get stage_default 1)" "$(peerv peer_level 1)")"; fi
row "CPU in the game window, level, bike standing (% of a core)" "$(get level_window 2) at $(get level_window 5) fps" "$(peerv peer_window 2) at $(peerv peer_window 5) fps" "$(ratio "$(get level_window 2)" "$(peerv peer_window 2)")"
row "CPU idling on the title (% of a core)" "$(get idle_title 2) at $(get idle_title 5) fps" "$(peerv peer_menu 2) at $(peerv peer_menu 5) fps" "$(ratio "$(get idle_title 2)" "$(peerv peer_menu 2)")"
row "CPU idling on a still menu (% of a core)" "$(get idle_menu 2) at $(get idle_menu 5) fps" "$(peerv peer_menu 2) at $(peerv peer_menu 5) fps" "$(ratio "$(get idle_menu 2)" "$(peerv peer_menu 2)")"
row "resident memory, title (MiB)" "$(get idle_title 3)" "$(peerv peer_menu 3)" "$(ratio "$(get idle_title 3)" "$(peerv peer_menu 3)")"
row "resident memory, still menu (MiB)" "$(get idle_menu 3)" "$(peerv peer_menu 3)" "$(ratio "$(get idle_menu 3)" "$(peerv peer_menu 3)")"
row "resident memory, the stage-select menu the game starts on (MiB)" "$(get game_menu 3)" "$(peerv peer_menu 3)" "$(ratio "$(get game_menu 3)" "$(peerv peer_menu 3)")"
row "resident memory, empty window: the floor (MiB)" "$(get empty_window 3)" "" ""
row "launch to the first shown title / menu frame (s)" "$(get idle_title 4)" "$(peerv peer_menu 4)" "$(ratio "$(get idle_title 4)" "$(peerv peer_menu 4)")"
row "launch to the stage-select menu's first frame (s)" "$(get game_menu 4)" "$(peerv peer_menu 4)" "$(ratio "$(get game_menu 4)" "$(peerv peer_menu 4)")"
