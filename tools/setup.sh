#!/usr/bin/env bash
# Set-up on a fresh Debian 12 machine (as root): installs what is missing, builds, then
#   setup.sh demo   builds the two programs and their headless commands, lays out a working
#                   folder (workspace/) and starts Quillet and Orvanta side by side there;
#                   without a display it runs a bundled example through the headless commands
#   setup.sh test   builds everything (tests and benchmarks too) and runs every test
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

# The working folder the desktop programs expect: Quillet reads change.txt and pseudo.txt from
# its working directory and Instr_Set.txt from ../info/, Orvanta reads regs_rus.rtf from its
# working directory; the example programs lie beside them. Files already there are kept, so a
# student's edits survive the next start.
lay_out_workspace() {
  mkdir -p workspace/work workspace/info
  cp -n data/change.txt data/pseudo.txt examples/*.ASM examples/*.COD workspace/work/
  [ -f data/regs_rus.rtf ] && cp -n data/regs_rus.rtf workspace/work/
  cp -n data/Instr_Set.txt workspace/info/
}

case "$what" in
  demo)
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DBUILD_BENCHMARKS=OFF
    cmake --build build
    lay_out_workspace
    if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x build/simulator/windows/orvanta ] && [ -x build/assembler/windows/quillet ]; then
      echo "Starting Quillet and Orvanta in $(pwd)/workspace/work"
      cd workspace/work
      ../../build/assembler/windows/quillet &
      ../../build/simulator/windows/orvanta &
      wait
    else
      echo "No display (DISPLAY is not set): running an example through the headless commands instead."
      echo "Working folder for the desktop programs: $(pwd)/workspace/work"
      tmp=$(mktemp -d)
      trap 'rm -rf "$tmp"' EXIT
      ./build/assembler/cli/quillet-cli --tables data -o "$tmp/sum.COD" examples/sum.ASM
      ./build/simulator/cli/orvanta-cli --report - "$tmp/sum.COD"
    fi
    ;;
  test)
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DBUILD_BENCHMARKS=ON
    cmake --build build
    ctest --test-dir build --output-on-failure
    ;;
  *)
    echo "usage: $0 [demo|test]" >&2
    exit 2
    ;;
esac
