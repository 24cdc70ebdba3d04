#!/usr/bin/env bash
# Installs every Debian package the build, the game and the tests need.
# Idempotent: quiet and quick when everything is already there.
set -euo pipefail

packages=(
  build-essential g++ cmake ninja-build pkg-config git
  libbullet-dev                       # physics
  libsdl2-dev libepoxy-dev            # window, input, GL loading
  libgl1-mesa-dri libegl-mesa0 libegl-dev libgles-dev mesa-utils  # software GL
  libopenal-dev libopenal1            # audio
  librecast-dev                       # navigation meshes
  libstb-dev                          # images, fonts, noise, ogg
  nlohmann-json3-dev                  # json
  libssl-dev                          # cipher
  libcurl4-openssl-dev ca-certificates  # http
  zlib1g-dev                          # bounding a picture's inflated size
  libcpp-httplib-dev                  # local test servers and the dev server
  libgtest-dev libgmock-dev libbenchmark-dev  # tests, benchmarks
  fonts-dejavu-core                   # UI font
  xvfb xauth x11-utils                # headless windows for end-to-end tests
  xdotool                             # real X key presses and clicks into the game window (e2e tests)
  clang libclang-rt-14-dev            # fuzz targets (libFuzzer, scripts/fuzz.sh)
  time                                # memory figures of scripts/reproducers.sh
  jq                                  # reading the sim's reports in scripts/bench-stages.sh
  imagemagick                         # screenshots compared (compare), cropped (convert), the game window grabbed (import)
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "setup: done"
