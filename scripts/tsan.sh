#!/usr/bin/env bash
# Builds the unit tests with ThreadSanitizer in build-tsan/ and runs the engine's threading tests
# (automation from another thread while the audio thread processes, timers, meters, response).
#   Extra gtest filters can be passed: scripts/tsan.sh 'ProcessingChain.*'
set -euo pipefail
cd "$(dirname "$0")/.."

export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1 CCACHE_SLOPPINESS=time_macros
# No target_clones in this build: see scripts/tsan-no-clones.h.
flags="-fsanitize=thread"
compileFlags="$flags -include $PWD/scripts/tsan-no-clones.h"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS="$compileFlags" -DCMAKE_CXX_FLAGS="$compileFlags" \
    -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_MODULE_LINKER_FLAGS="$flags" >/dev/null

# The artwork generator paints on several threads through JUCE's glyph cache, whose access counter
# JUCE updates outside its lock (harmless for the pictures): don't let that report stop the build.
TSAN_OPTIONS="exitcode=0 report_bugs=0" cmake --build build-tsan --target k580_unit_tests --parallel "${TSAN_BUILD_JOBS:-8}"

filter="${1:-EngineThreading.*:ProcessingChain.*:ProcessorCore.*:ResponseMeasurement.*:ProcessorTimers.*:LevelMeter*:AnalyserFeed*}"
TSAN_OPTIONS="halt_on_error=1" build-tsan/tests/k580_unit_tests --gtest_filter="$filter"
