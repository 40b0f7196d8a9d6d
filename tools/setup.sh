#!/usr/bin/env bash
# Set-up on a fresh Debian 12 machine (as root): installs what is missing, builds, then
#   setup.sh demo   builds the two programs and their headless commands, lays out a working
#                   folder (workspace/) and starts Quillet and Orvanta side by side there;
#                   without a display it runs a bundled example through the headless commands
#   setup.sh test   builds everything (tests and benchmarks too) and runs every test (among
#                   them the Debian package, built and checked by packaging/check_package.sh), then
#                   builds and runs every test again with address and undefined-behaviour
#                   checks (build-asan/), then runs each fuzz target briefly (tools/fuzz.sh short)
set -euo pipefail
cd "$(dirname "$0")/.."
what=${1:-demo}

# qt6-l10n-tools builds the catalogs of the windows' texts and qt6-translations-l10n gives Qt's own
# dialogs their languages; librsvg2-bin renders the programs' icons; dpkg-dev computes the
# package's dependencies.
packages=(cmake g++ ninja-build ccache libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev
  qt6-l10n-tools qt6-translations-l10n
  librsvg2-bin dpkg-dev)
if [ "$what" = test ]; then
  # The package check validates the menu entries and file types and runs lintian.
  # openbox and xdotool: a window manager that draws frames and a lister of the windows' places,
  # for looking at the windows under Xvfb by hand (no test needs them).
  packages+=(binutils-riscv64-unknown-elf xvfb xauth imagemagick fonts-dejavu-core
    clang libclang-rt-14-dev desktop-file-utils shared-mime-info lintian openbox xdotool)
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
    # Each test runs once: a test that fails has failed.
    ctest --test-dir build --output-on-failure
    # The same tests with address and undefined-behaviour checks: any report fails the test.
    # Debug without link-time optimisation (slow with the checks), at -O1.
    cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON \
      -DBUILD_BENCHMARKS=OFF \
      -DCMAKE_CXX_FLAGS="-O1 -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined" \
      -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
    cmake --build build-asan
    # Leaks are reported for our code; the one leak of the desktop's message bus library, which
    # the window system plug-in of Qt loads, is not ours to fix.
    printf 'leak:libdbus-1.so\n' > build-asan/lsan.supp
    ASAN_OPTIONS=abort_on_error=1:detect_stack_use_after_return=1 \
      LSAN_OPTIONS=suppressions="$(pwd)/build-asan/lsan.supp" \
      UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      ctest --test-dir build-asan --output-on-failure
    # Each fuzz target over its seeds and 2000 more inputs.
    tools/fuzz.sh short
    ;;
  *)
    echo "usage: $0 [demo|test]" >&2
    exit 2
    ;;
esac
