#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer, JUCE assertions enabled and fatal) in
# build-fuzz/ and runs each for a bounded time, seeded from tests/fixtures.
#   K580_FUZZ_SECONDS  seconds per target (default 40); set it higher for a longer run by hand.
set -euo pipefail

cd "$(dirname "$0")/.."
seconds="${K580_FUZZ_SECONDS:-40}"
build=build-fuzz
flags="-fsanitize=address,fuzzer-no-link -DDEBUG=1 -DJUCE_LOG_ASSERTIONS=1 -DJUCE_CHECK_MEMORY_LEAKS=0"

export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1 CCACHE_SLOPPINESS=time_macros

cmake -S . -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DK580_BUILD_FUZZERS=ON -DK580_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target k580_state_fuzzer

corpus="$build/corpus/state"
mkdir -p "$corpus"

# JUCE keeps some singletons until exit on purpose; leak reports would only be noise.
ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}" \
"$build/fuzz/k580_state_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$build/" "$corpus" tests/fixtures
