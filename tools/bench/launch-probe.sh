#!/usr/bin/env bash
# Launch time and memory of one windowed program, median of several runs: seconds from launch to
# the window, to its GL context and to its first shown frame (tools/bench/swapcount.c, preloaded),
# then, after it has settled, VmRSS and the PSS split of /proc/PID/smaps_rollup. --by-mapping adds,
# from the last run, the resident memory of the largest mappings (libraries by file, the heap,
# anonymous memory).
#
#   tools/bench/launch-probe.sh [--runs N] [--settle S] [--by-mapping] -- COMMAND [ARGS...]
#
# Needs an X display (run it under scripts/with-display.sh). The program must keep running for
# the settle time after its first frame; it is stopped then.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
runs=5 settle=2 by_mapping=0
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift ;;
    --settle) settle=$2; shift ;;
    --by-mapping) by_mapping=1 ;;
    --) shift; break ;;
    -h|--help) sed -n 2,11p "$0"; exit 0 ;;
    *) break ;;
  esac
  shift
done
[ $# -gt 0 ] || { echo "launch-probe: no command" >&2; exit 2; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cc -shared -fPIC -O2 -o "$out/swapcount.so" "$here/swapcount.c" -ldl

field() { awk -v k="$1" '$1 == k {print $2}' "$2"; }
one_run() {
  rm -f "$out/swaps" "$out/swaps.times"
  local pid
  SWAPCOUNT_FILE="$out/swaps" SWAPCOUNT_START=$(date +%s.%N) LD_PRELOAD="$out/swapcount.so" "$@" \
    >/dev/null 2>"$out/log" &
  pid=$!
  for _ in $(seq 1 3000); do
    grep -qs first_swap "$out/swaps.times" && break
    kill -0 "$pid" 2>/dev/null || { echo "launch-probe: the program ended before its first frame:" >&2; tail -5 "$out/log" >&2; exit 1; }
    sleep 0.005
  done
  sleep "$settle"
  cp "/proc/$pid/smaps_rollup" "$out/rollup"
  [ "$by_mapping" = 1 ] && cp "/proc/$pid/smaps" "$out/smaps"
  local rss
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
  printf '%s %s %s %s %s %s %s\n' "$(field window "$out/swaps.times")" "$(field context "$out/swaps.times")" \
    "$(field first_swap "$out/swaps.times")" "$rss" "$(field Pss: "$out/rollup")" \
    "$(field Pss_Anon: "$out/rollup")" "$(field Pss_File: "$out/rollup")"
}
for _ in $(seq 1 "$runs"); do one_run "$@"; done > "$out/runs"
median() { cut -d' ' -f"$1" "$out/runs" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
echo "runs: $runs, memory read ${settle} s after the first frame"
printf '  window %s s, context %s s, first frame %s s (from launch)\n' "$(median 1)" "$(median 2)" "$(median 3)"
printf '  first frame: fastest %s s, slowest %s s\n' "$(cut -d' ' -f3 "$out/runs" | sort -g | head -1)" \
  "$(cut -d' ' -f3 "$out/runs" | sort -g | tail -1)"
awk -v r="$(median 4)" -v p="$(median 5)" -v a="$(median 6)" -v f="$(median 7)" \
  'BEGIN { printf "  VmRSS %.1f MiB; PSS %.1f MiB (anonymous %.1f, files %.1f)\n", r/1024, p/1024, a/1024, f/1024 }'
if [ "$by_mapping" = 1 ]; then
  echo "  resident by mapping, last run (MiB, largest first):"
  awk '/^[0-9a-f]+-[0-9a-f]+ / { name = NF >= 6 ? $6 : "[anonymous]"; sub(".*/", "", name) }
       /^Rss:/ { rss[name] += $2 } /^Pss:/ { pss[name] += $2 }
       END { for (n in rss) if (rss[n] >= 512) printf "%8.1f %8.1f  %s\n", rss[n]/1024, pss[n]/1024, n }' "$out/smaps" |
    sort -gr | head -20 | awk 'BEGIN { print "       rss      pss" } { print }'
fi
