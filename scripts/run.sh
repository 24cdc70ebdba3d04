#!/usr/bin/env bash
# Sets up the machine if needed, builds the release preset and starts the game.
# Extra arguments go to the game (for example --fullscreen).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset release >/dev/null
# Only the game and what it needs (its libraries, the synthesised sounds): tests and benchmarks
# are scripts/test.sh's business.
cmake --build --preset release -j "$(nproc)" --target gorgeleap
exec build/release/src/app/gorgeleap "$@"
