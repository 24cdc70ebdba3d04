#!/usr/bin/env bash
# Runs gorgeleap-sim on every reproducer of tests/fuzz/reproducers (and on the few that are made
# at run time: a huge scene, a FIFO and an endless device as property files) and prints a table:
# exit code, error and warning lines, wall seconds and peak memory.
#
#   scripts/reproducers.sh [PRESET]      default: release
set -euo pipefail
cd "$(dirname "$0")/.."

preset=${1:-release}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)" --target gorgeleap-sim >/dev/null
build=build/$preset
sim=$build/src/app/gorgeleap-sim
repro=tests/fuzz/reproducers
work=$(mktemp -d)
trap 'rm -rf "$work"; rm -f "$build/generated/scenes/huge_scene.json"' EXIT
export ALSOFT_DRIVERS=null

# Made here rather than kept in the tree.
python3 -c "import sys; sys.stdout.write('{\"objects\":[{\"name\":\"x\"}],\"settings\":{\"pad\":\"' + 'a' * (9 << 20) + '\"}}')" \
  > "$build/generated/scenes/huge_scene.json"
mkdir -p "$work/data"
cp "$repro/properties/deep.json" "$work/data/deep.json"
mkfifo "$work/data/fifo.json"
ln -s /dev/zero "$work/data/endless.json"

printf '%-28s %5s %7s %9s %8s %8s\n' reproducer exit errors warnings seconds "MB peak"
run() {
  local name=$1
  shift
  set +e
  /usr/bin/time -f '%e %M' -o "$work/time" "$sim" "$@" > /dev/null 2> "$work/err"
  local status=$?
  set -e
  read -r secs kb < <(tail -1 "$work/time")
  printf '%-28s %5s %7s %9s %8s %8s\n' "$name" "$status" "$(grep -c '^error ' "$work/err" || true)" \
    "$(grep -c '^warning ' "$work/err" || true)" "$secs" "$((kb / 1024))"
}
for scene in "$repro"/scenes/*.json; do
  name=$(basename "$scene" .json)
  run "$name" --scene "reproducers/$name" --seconds 2 --data-dir "$work/data"
done
run huge_scene --scene huge_scene --seconds 1 --data-dir "$work/data"
run not_utf8_input --scene tests/empty_stage --seconds 1 --input "$repro/inputs/not_utf8.txt" \
  --watch $'gameScenario/contr\xffolHub.Vertical' --report "$work/report.json" --data-dir "$work/data"
for key in deep fifo endless; do
  run "props get $key" props get "$key" --data-dir "$work/data"
done
