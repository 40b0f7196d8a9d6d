#!/bin/sh
# Runs quillet_screen_check in a real X server (Xvfb) inside a fresh working folder laid out as
# the program expects, and keeps the screenshot. Exit 77 (skipped) without xvfb-run or import.
# usage: quillet_screen_check.sh CHECK_PROGRAM SOURCE_DIR WORK_FOLDER SHOT.png
set -eu
check=$1 source=$2 work=$3 shot=$4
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
rm -f "$shot"
# The program's settings in the work folder, never the user's.
xvfb-run -a -s "-screen 0 1600x1000x24" env QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$work/config" \
  "$check" "$work/work/sum.ASM" "$source/examples/sum.COD" "$shot"
echo "screenshot: $shot"
