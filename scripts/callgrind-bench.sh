#!/usr/bin/env bash
# Runs the engine benchmark under callgrind and prints instructions per stereo frame of
# PluginProcessor::processBlock: a figure that repeats exactly on a noisy machine.
#
#   scripts/callgrind-bench.sh [build-dir] [benchmark filter regex]
#
# Defaults: build-bench (a Release build with -DK580_BUILD_BENCHMARKS=ON, built here when missing)
# and the 44.1 kHz, 512-sample double benchmarks of every configuration. Only the instructions
# inside processBlock count (the set-up, the buffer copy and the benchmark's own loop do not).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-bench}"
filter="${2:-processBlock<double>/config:[0-3]/rate:44100/block:512}"
blocks="${K580_BENCH_ITERATIONS:-200}"
bench="$build/benchmarks/k580_bench"

if [[ ! -x "$bench" ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DK580_BUILD_TESTS=OFF -DK580_BUILD_BENCHMARKS=ON >/dev/null
    cmake --build "$build" --target k580_bench >/dev/null
fi

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

names="$(K580_BENCH_ITERATIONS=1 "$bench" --benchmark_list_tests=true --benchmark_filter="$filter")"
[[ -n "$names" ]] || { echo "no benchmark matches '$filter'" >&2; exit 1; }

printf '%-58s %14s\n' benchmark "Ir/frame"

while read -r name; do
    [[ -n "$name" ]] || continue
    # Names read processBlock<...>/config:C/rate:R/block:B[/iterations:N]; the block size gives the frames.
    block="$(sed -E 's|.*/block:([0-9]+).*|\1|' <<<"$name")"
    exact="^${name}(/iterations:[0-9]+)?\$"
    file="$out/callgrind.out"

    K580_BENCH_ITERATIONS="$blocks" valgrind --tool=callgrind --callgrind-out-file="$file" \
        --toggle-collect='PluginProcessor::processBlock*' \
        "$bench" --benchmark_filter="$exact" >/dev/null 2>&1

    total="$(awk '/^(totals|summary):/ { print $2; exit }' "$file")"
    awk -v n="$name" -v t="$total" -v f="$((blocks * block))" \
        'BEGIN { printf "%-58s %14.0f\n", n, t / f }'
done <<<"$(sed -E 's|/iterations:[0-9]+$||' <<<"$names")"
