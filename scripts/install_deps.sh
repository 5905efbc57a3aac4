#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# Runs as root (apt-get update once, then install); nothing else is downloaded.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libpng-dev
  libgles-dev libegl-dev libgl1-mesa-dri
  libegl-mesa0 libgles2  # Mesa's EGL and GLES: offscreen frames (SDL_VIDEODRIVER=offscreen) with no display
  libglm-dev nlohmann-json3-dev libfmt-dev libsqlite3-dev libssl-dev
  libunibreak-dev libthai-dev
  libharfbuzz-dev  # its subsetter cuts the interface fonts down at build time (tools/fontsubset)
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-core fonts-noto-cjk librsvg2-bin
  clang-format  # the tree's format, checked in CI
  # clang with LLVM's libc++ (the phone build's compiler and library), its sanitizer and libFuzzer
  # runtimes, and GoogleTest's sources (built with libc++ there)
  clang libc++-dev libc++abi-dev libclang-rt-dev googletest
)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing missing packages: ${missing[*]}"
sudo_cmd=""
if [ "$(id -u)" -ne 0 ]; then sudo_cmd="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo_cmd apt-get update -qq
$sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
