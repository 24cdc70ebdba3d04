#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (ASan + UBSan) and runs each for SECONDS
# (default 60), two at a time. New inputs that reach new code are kept in build/fuzz/corpus/;
# a crash leaves its input in build/fuzz/findings/ and fails the script.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]      targets: scene_loader property_record sim_input
#                                              remote_config_answer house_ad_record picture
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
bash scripts/setup.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

build=build/fuzz
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(scene_loader property_record sim_input remote_config_answer house_ad_record picture)
fi
mkdir -p "$build/findings" "$build/logs"
export ALSOFT_DRIVERS=null
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

run_one() {
  local t=$1 corpus="$build/corpus/$1"
  mkdir -p "$corpus"
  mapfile -t seeds < "$build/tests/fuzz/fuzz_$t.seeds"
  # Quiet targets (-close_fd_mask) run several times faster; sanitizer reports still get through.
  "$build/tests/fuzz/fuzz_$t" "$corpus" "${seeds[@]}" -max_total_time="$seconds" -max_len=65536 \
    -rss_limit_mb=2048 -timeout=20 -close_fd_mask=3 -print_final_stats=1 \
    -artifact_prefix="$build/findings/$t-" > "$build/logs/$t.log" 2>&1
}

failed=0
pids=()
names=()
for t in "${targets[@]}"; do
  run_one "$t" &
  pids+=($!)
  names+=("$t")
  # Two at a time: the machine is shared and each target already runs the whole engine.
  if [ ${#pids[@]} -eq 2 ]; then
    for i in 0 1; do wait "${pids[$i]}" || { echo "fuzz: ${names[$i]} found a fault, see $build/logs/${names[$i]}.log"; failed=1; }; done
    pids=(); names=()
  fi
done
for i in "${!pids[@]}"; do wait "${pids[$i]}" || { echo "fuzz: ${names[$i]} found a fault, see $build/logs/${names[$i]}.log"; failed=1; }; done

printf '%-22s %12s %10s %8s %8s\n' target "execs/s" runs cov ft
for t in "${targets[@]}"; do
  log="$build/logs/$t.log"
  speed=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  cov=$(grep -oE 'cov: [0-9]+' "$log" | tail -1 | grep -oE '[0-9]+' || echo "?")
  ft=$(grep -oE 'ft: [0-9]+' "$log" | tail -1 | grep -oE '[0-9]+' || echo "?")
  printf '%-22s %12s %10s %8s %8s\n' "$t" "$speed" "$runs" "$cov" "$ft"
done
exit $failed
