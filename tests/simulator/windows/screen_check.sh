#!/bin/sh
# Starts the program's windows on a virtual X display in a fresh working folder holding
# the data files and an example, loads and runs the example, and keeps the screenshots
# (SHOT and SHOT with _64 before .png) as test artifacts.
#   screen_check.sh CHECK_PROGRAM SOURCE_DIR SHOT
check="$1"; source_dir="$2"; shot="$3"
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "SKIPPED: xvfb-run is not installed (apt-get install xvfb xauth)"
    exit 77
fi
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
cp "$source_dir/data/regs_rus.rtf" "$source_dir/examples/sum.COD" "$work/" || exit 1
cd "$work" || exit 1
export XDG_CONFIG_HOME="$work"  # remembered choices stay in the working folder
rm -f "$shot"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x1000x24" "$check" sum.COD "$shot"
