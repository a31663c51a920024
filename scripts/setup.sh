#!/usr/bin/env bash
# Shared by ./run and ./test: install what the build needs, then configure and build a preset.
set -euo pipefail

BRAWLER_PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  clang libclang-rt-14-dev
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libssl-dev nlohmann-json3-dev libcurl4-openssl-dev libbox2d-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  fonts-dejavu-core
)

brawler_install_packages() {
  local missing=()
  for p in "${BRAWLER_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  if ! "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"; then
    "${sudo[@]}" apt-get update
    "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
  fi
}

# brawler_build <preset> [extra cmake args...]
# BRAWLER_TARGETS (space separated) builds only those targets and what they need; unset: all.
brawler_build() {
  local preset=$1; shift
  cmake --preset "$preset" "$@" >/dev/null
  local targets=()
  for t in ${BRAWLER_TARGETS:-}; do targets+=(--target "$t"); done
  cmake --build --preset "$preset" -j "$(nproc)" "${targets[@]}"
}
