#!/usr/bin/env bash
# Installs what is missing, builds the Release VST3 and copies it into ~/.vst3.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh

export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1 CCACHE_SLOPPINESS=time_macros
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DK580_INSTALL_PLUGIN=ON -DK580_BUILD_TESTS=OFF
cmake --build build-release --target K580Morvid_VST3 -j "$(nproc)"

echo "Installed: $HOME/.vst3/K580 Morvid.vst3"
