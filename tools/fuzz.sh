#!/usr/bin/env bash
# The fuzz targets of fuzz/ (libFuzzer with address and undefined-behaviour checks, clang).
#   tools/fuzz.sh build            configures and builds them in build-fuzz/ (or $FUZZ_BUILD)
#   tools/fuzz.sh short            builds, then runs each target over its seeds and 2000 more
#                                  inputs (what CI runs: a few minutes in all)
#   tools/fuzz.sh long MINUTES [TARGET...]
#                                  builds, then runs each target (or those named) for MINUTES,
#                                  two at a time; new inputs are kept in build-fuzz/corpus/<target>/,
#                                  a finding as build-fuzz/findings/<target>/crash-* with its log
# The seeds are the files of fuzz/corpus/<target>/ and the examples, tables and test fixtures
# that fit the target (see seeds() below).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${FUZZ_BUILD:-$root/build-fuzz}
what=${1:-short}

targets=(loadcode_fuzz translation_fuzz textfile_fuzz change_fuzz pseudo_fuzz instr_set_fuzz
  checks_file_fuzz rtf_fuzz watch_settings_fuzz address_dialog_fuzz core_input_fuzz
  handoff_request_fuzz)

configure_and_build() {
  mkdir -p "$build/findings"
  # Debug with -O2: the optimised build types link with link-time optimisation, which the
  # linker of clang 14 does not always survive with these checks.
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_COMPILER=clang++ -DBUILD_FUZZERS=ON -DBUILD_WINDOWS=ON \
    -DBUILD_TESTING=OFF -DBUILD_BENCHMARKS=OFF \
    -DCMAKE_CXX_FLAGS="-O2 -fsanitize=undefined -fno-sanitize-recover=undefined" >/dev/null
  cmake --build "$build" --target "${targets[@]}" -j "${FUZZ_JOBS:-2}"
}

# The seed folders of a target.
seeds() {
  local t=$1
  local dirs=()
  [ -d "fuzz/corpus/$t" ] && dirs+=("fuzz/corpus/$t")
  case "$t" in
    loadcode_fuzz) dirs+=(examples) ;;
    translation_fuzz) dirs+=(examples tests/fixtures) ;;
    textfile_fuzz) dirs+=(examples data) ;;
  esac
  echo "${dirs[@]}"
}

# Seeds of one kind of file only, for targets that read a single file: a folder of copies.
single_seeds() {
  local t=$1 dir=$2
  mkdir -p "$dir"
  case "$t" in
    change_fuzz) cp data/change.txt "$dir/" ;;
    pseudo_fuzz) cp data/pseudo.txt "$dir/" ;;
    instr_set_fuzz) cp data/Instr_Set.txt "$dir/" ;;
    rtf_fuzz) cp data/regs_rus.rtf "$dir/" ;;
  esac
}

run_target() {
  local t=$1
  shift
  local seed_dir="$build/seeds/$t"
  rm -rf "$seed_dir"
  single_seeds "$t" "$seed_dir"
  mkdir -p "$build/corpus/$t" "$build/findings/$t"
  # shellcheck disable=SC2046
  (cd "$build/findings/$t" && ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen \
    "$build/fuzz/$t" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "$@" \
    "$build/corpus/$t" "$seed_dir" $(for d in $(seeds "$t"); do echo "$root/$d"; done))
}

case "$what" in
  build)
    configure_and_build
    ;;
  short)
    configure_and_build
    for t in "${targets[@]}"; do
      echo "== $t"
      run_target "$t" -runs=2000 > "$build/findings/$t.short.log" 2>&1 ||
        { cat "$build/findings/$t.short.log"; echo "fuzz target $t failed" >&2; exit 1; }
      tail -n 3 "$build/findings/$t.short.log"
    done
    ;;
  long)
    minutes=${2:?usage: $0 long MINUTES [TARGET...]}
    shift 2
    [ $# -gt 0 ] && targets=("$@")
    configure_and_build
    status=0
    run_one() {
      local t=$1
      if run_target "$t" -max_total_time=$((minutes * 60)) > "$build/findings/$t.log" 2>&1; then
        echo "$t: no finding in $minutes min ($(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/findings/$t.log" | grep -o '[0-9]*$') inputs)"
      else
        echo "$t: FINDING, see $build/findings/$t.log"
        return 1
      fi
    }
    # Two at a time.
    for ((i = 0; i < ${#targets[@]}; i += 2)); do
      run_one "${targets[i]}" & first=$!
      if [ $((i + 1)) -lt ${#targets[@]} ]; then run_one "${targets[i + 1]}" & second=$!; else second=; fi
      wait "$first" || status=1
      [ -n "$second" ] && { wait "$second" || status=1; }
    done
    exit $status
    ;;
  *)
    echo "usage: $0 build | short | long MINUTES [TARGET...]" >&2
    exit 2
    ;;
esac
