#!/bin/sh
# Starts the program's windows on a virtual X display in a fresh working folder holding
# the data files and an example, checks the windows' places at start, loads and runs the
# example, and keeps the screenshots (SHOT and SHOT with _64, _breakpoint, a dialog's or a menu's
# name before .png, for each screen and language) as test artifacts.
#   screen_check.sh CHECK_PROGRAM SOURCE_DIR SHOT
check="$1"; source_dir="$2"; shot="$3"
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "SKIPPED: xvfb-run is not installed (apt-get install xvfb xauth)"
    exit 77
fi
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
cp "$source_dir/data/regs_rus.rtf" "$source_dir/data/regs_eng.rtf" "$source_dir/examples/sum.COD" \
   "$work/" || exit 1
cd "$work" || exit 1
# A large screen, a laptop's, and a HiDPI screen at scale 2 (1280x720 logical pixels), in
# Russian: SHOT, SHOT_1366x768.png and SHOT_scale2.png; a laptop's and a full HD screen in both
# languages: SHOT_1366x768.png, SHOT_1920x1080.png, SHOT_en_1366x768.png, SHOT_en_1920x1080.png.
status=0
run() {  # run SIZE SCALE SHOT [LANGUAGE]
  rm -f "${3%.png}"*.png
  # Remembered choices in the working folder, a fresh one each run.
  env QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$2" XDG_CONFIG_HOME="$work/config_${1}_$2_$4" \
    XDG_RUNTIME_DIR="$work" xvfb-run -a -s "-screen 0 ${1}x24" "$check" sum.COD "$3" $4 || status=1
}
run 1600x1000 1 "$shot"
run 1366x768 1 "${shot%.png}_1366x768.png"
run 1920x1080 1 "${shot%.png}_1920x1080.png"
run 2560x1440 2 "${shot%.png}_scale2.png"
run 1366x768 1 "${shot%.png}_en_1366x768.png" en
run 1920x1080 1 "${shot%.png}_en_1920x1080.png" en
exit $status
