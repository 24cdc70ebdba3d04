#!/usr/bin/env bash
# Sets up the machine if needed, builds the release preset and starts the game.
# Extra arguments go to the game (for example --fullscreen).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
exec build/release/src/app/gorgeleap "$@"
