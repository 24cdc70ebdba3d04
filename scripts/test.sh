#!/usr/bin/env bash
# Sets up the machine if needed, builds the debug preset (ASan + UBSan, warnings as errors) and
# runs every test. The end-to-end window tests get their own virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
jobs=$(nproc)
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$jobs"

export ALSOFT_DRIVERS=null
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
exec scripts/with-display.sh ctest --preset debug -j "$jobs"
