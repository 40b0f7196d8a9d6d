#!/bin/sh
# Runs quillet_screen_check in a real X server (Xvfb) inside a fresh working folder laid out as
# the program expects, and keeps the screenshot. Exit 77 (skipped) without xvfb-run or import.
# usage: quillet_screen_check.sh CHECK_PROGRAM SOURCE_DIR WORK_FOLDER SHOT.png [LANGUAGE]
set -eu
check=$1 source=$2 work=$3 shot=$4 language=${5:-ru}
for tool in xvfb-run import; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool is not installed (apt-get install xvfb xauth imagemagick)"
    exit 77
  fi
done
rm -rf "$work"
mkdir -p "$work/work" "$work/info"
cp "$source/data/change.txt" "$source/data/pseudo.txt" "$source/examples/sum.ASM" "$work/work/"
cp "$source/data/Instr_Set.txt" "$work/info/"
cd "$work/work"
# A large screen, a laptop's, a common desktop's and a HiDPI screen at scale 2 (1280x720
# logical pixels): SHOT, SHOT_1366x768.png, SHOT_1920x1080.png and SHOT_scale2.png.
status=0
run() {  # run SIZE SCALE SHOT
  rm -f "$3"
  # The program's settings in the work folder, never the user's: a fresh folder each run, so
  # that no run starts from the places the one before remembered.
  xvfb-run -a -s "-screen 0 ${1}x24" env QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$2" \
    XDG_CONFIG_HOME="$work/config_${1}_$2" \
    "$check" "$work/work/sum.ASM" "$source/examples/sum.COD" "$3" "$language" || status=1
  echo "screenshot: $3"
}
run 1600x1000 1 "$shot"
run 1366x768 1 "${shot%.png}_1366x768.png"
run 1920x1080 1 "${shot%.png}_1920x1080.png"
run 2560x1440 2 "${shot%.png}_scale2.png"
exit $status
