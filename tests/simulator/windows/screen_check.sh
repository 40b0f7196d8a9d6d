#!/bin/sh
# Starts the program's windows on a virtual X display in a working folder holding the
# data files and an example, loads and runs the example, and keeps a screenshot.
#   screen_check.sh CHECK_PROGRAM SOURCE_DIR WORK_DIR SHOT
check="$1"; source_dir="$2"; work="$3"; shot="$4"
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "SKIPPED: xvfb-run is not installed (apt-get install xvfb xauth)"
    exit 77
fi
rm -rf "$work" && mkdir -p "$work" || exit 1
cp "$source_dir/data/regs_rus.rtf" "$source_dir/examples/sum.COD" "$work/" || exit 1
cd "$work" || exit 1
rm -f "$shot"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x1000x24" "$check" sum.COD "$shot"
status=$?
if command -v import >/dev/null 2>&1 && [ -f "$shot" ]; then
    echo "screenshot: $shot"
fi
exit $status
