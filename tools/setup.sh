#!/usr/bin/env bash
# Set-up on a fresh Debian 12 machine (as root): installs what is missing, builds, then
#   setup.sh demo   runs a bundled example through the headless simulator
#   setup.sh test   runs every test
set -euo pipefail
cd "$(dirname "$0")/.."
what=${1:-demo}

packages=(cmake g++ ninja-build ccache libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev)
if [ "$what" = test ]; then
  packages+=(binutils-riscv64-unknown-elf xvfb xauth imagemagick fonts-dejavu-core)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build

case "$what" in
  demo)
    ./build/simulator/cli/orvanta-cli --report - examples/sum.COD
    ;;
  test)
    ctest --test-dir build --output-on-failure
    ;;
  *)
    echo "usage: $0 [demo|test]" >&2
    exit 2
    ;;
esac
