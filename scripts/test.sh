#!/usr/bin/env bash
# Installs what is missing, builds the Debug build with its tests and runs them all (the editor's
# tests open real windows, so everything runs under a virtual X display).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh

export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1 CCACHE_SLOPPINESS=time_macros
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug
cmake --build build -j "$(nproc)"

# The state reader under libFuzzer for a bounded time (K580_FUZZ_SECONDS; longer runs by hand).
K580_FUZZ_SECONDS="${K580_FUZZ_SECONDS:-30}" scripts/run-fuzzers.sh

cd build
xvfb-run -a -s "-screen 0 1920x1080x24" ctest -j "$(nproc)" --output-on-failure --timeout 600
