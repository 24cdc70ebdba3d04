#!/usr/bin/env bash
# The menu's tile pictures, shot from the stages themselves: each stage that has a scene is rendered
# from the chase camera without its HUD into assets/textures/stageimg/stageN.png, with the scene's
# hash beside it (stageN.scene-sha256) so that the check can tell a scene that changed from its picture.
# Stages without a scene keep the drawn tile texgen paints.
#   scripts/stage-pictures.sh [SIM]     render (SIM: a gorgeleap-sim binary; the debug build's by default)
#   scripts/stage-pictures.sh --check   exit 1 when a picture is older than its scene
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/assets/textures/stageimg"
# The catalogue order is the menu's: stage n is entry n.
mapfile -t stages < <(sed -n '/scene_names = {/,/};/p' "$root/src/stage/MenuSetter.cpp" | grep -o '"[^"]*"' | tr -d '"')
[ "${#stages[@]}" -gt 0 ] || { echo "stage-pictures: no catalogue in src/stage/MenuSetter.cpp" >&2; exit 2; }

if [ "${1:-}" = "--check" ]; then
  status=0
  for i in "${!stages[@]}"; do
    n=$((i + 1)); scene="$root/assets/scenes/${stages[$i]}.json"; stamp="$out/stage$n.scene-sha256"
    [ -f "$out/stage$n.png" ] || [ -f "$stamp" ] || continue
    if [ ! -f "$scene" ] || [ ! -f "$stamp" ] || [ "$(sha256sum < "$scene" | cut -d' ' -f1)" != "$(cat "$stamp")" ]; then
      echo "assets/textures/stageimg/stage$n.png is not a picture of the current ${stages[$i]}: run scripts/stage-pictures.sh" >&2
      status=1
    fi
  done
  exit $status
fi

# One stage a process, side by side on one display: a debug render takes most of a minute.
render() {
  local n=$1 name=$2 scene=$3
  "$sim" --scene "$name" --input "$input" --data-dir "$(dirname "$input")" \
    --hide mobileControls/StageTitle --hide mobileControls/left --hide mobileControls/right --hide mobileControls/back \
    --hide mobileControls/accel --hide StageAds --no-gui --render 320x240 --screenshot "$out/stage$n.png" --at 1.6 >/dev/null 2>&1 ||
    { echo "stage $n: $name could not be rendered" >&2; return 1; }
  sha256sum < "$scene" | cut -d' ' -f1 > "$out/stage$n.scene-sha256"
  echo "stage $n: $name"
}
# xargs runs this script once a stage: scripts/stage-pictures.sh --one SIM INPUT N NAME SCENE.
if [ "${1:-}" = "--one" ]; then
  sim=$2 input=$3
  render "$4" "$5" "$6"
  exit
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}  # the software GL driver leaks at exit; the picture is what counts
sim="${1:-$root/build/debug/src/app/gorgeleap-sim}"
mkdir -p "$out"
input="$(mktemp)"
trap 'rm -f "$input"' EXIT
# A moment after the start, with the throttle open: the bike under way and the stage ahead of it.
echo "0.2 key down UpArrow" > "$input"
for i in "${!stages[@]}"; do
  n=$((i + 1)); scene="$root/assets/scenes/${stages[$i]}.json"
  [ -f "$scene" ] || continue
  echo "$n ${stages[$i]} $scene"
done | "$root/scripts/with-display.sh" xargs -P "$(nproc)" -L 1 "$0" --one "$sim" "$input"
