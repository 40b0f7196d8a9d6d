#!/bin/sh
# A program's catalogs are complete: brought up to date with the code (lupdate, on copies in a
# folder of its own) every one of them translates every text, so that no window shows a text of
# the code in another language.
#   catalogs_complete.sh LUPDATE LRELEASE "FOLDER;FOLDER..." CATALOG.ts...
set -eu
lupdate=$1 lrelease=$2 folders=$(echo "$3" | tr ';' ' ')
shift 3
[ $# -gt 0 ] || { echo "no catalog given"; exit 1; }
root=$(cd "$(dirname "$0")/.." && pwd)  # the includes name headers from here
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for catalog in "$@"; do
    copy="$work/$(basename "$catalog")"
    cp "$catalog" "$copy"
    # shellcheck disable=SC2086
    "$lupdate" -silent -no-obsolete -locations none -extensions cpp,h -I "$root" $folders \
        -ts "$copy"
    summary=$("$lrelease" "$copy" -qm "$work/out.qm" 2>&1)
    unfinished=$(echo "$summary" | sed -n 's/.* \([0-9][0-9]*\) unfinished.*/\1/p' | head -1)
    # Messages with no translation at all are not "unfinished" to lrelease but "ignored".
    ignored=$(echo "$summary" | sed -n 's/.*Ignored \([0-9][0-9]*\) untranslated.*/\1/p' | head -1)
    [ -z "$unfinished" ] || unfinished=$((unfinished + ${ignored:-0}))
    if [ -z "$unfinished" ]; then
        echo "$(basename "$catalog"): lrelease said: $summary"
        status=1
    elif [ "$unfinished" -ne 0 ]; then
        echo "$(basename "$catalog"): $unfinished texts have no translation:"
        # The source texts of the unfinished messages, one a line.
        awk '/<source>/ { s = $0 } /type="unfinished"/ { print "  " s }' "$copy" | head -40
        status=1
    else
        echo "$(basename "$catalog"): complete ($summary)"
    fi
done
exit $status
