#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config ccache
    juce-modules-source
    libgtest-dev libbenchmark-dev
    libx11-dev libxcursor-dev libxext-dev libxinerama-dev libxrandr-dev libfreetype-dev
    libasound2-dev libpng-dev libjpeg-dev zlib1g-dev
    fontconfig-config libfontconfig-dev fonts-inter
    # Faces for the text tests' other scripts: Hebrew and Arabic, then Chinese, Japanese and Korean.
    fonts-dejavu-core fonts-wqy-microhei
    xvfb xauth
    clang libclang-rt-14-dev util-linux
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
