#!/bin/sh
# Runs orvanta-cli on a loop of about 100 million instructions under forced memory layouts:
# address-space randomisation off, the environment padded by 0 to 4 KiB in steps, so the
# stack starts at a different place each time. Prints the user CPU time and the rate of
# each layout, then the slowest and fastest rate and their ratio.
#
#   [CPU=n] [LAST=bytes] bench/layout_sweep.sh path/to/orvanta-cli [step-bytes] [repeats]
#
# On a shared machine a run can be disturbed by a neighbour: each layout runs `repeats`
# times (default 2) and keeps its smallest user time. CPU=n runs every layout on CPU n
# only: the virtual CPUs of these machines do not always run at the same speed, and a
# sweep that compares layouts must not compare CPUs instead. LAST is the largest padding
# (default 4096).
set -eu
cli=${1:?usage: layout_sweep.sh ORVANTA_CLI [STEP] [REPEATS]}
step=${2:-256}
repeats=${3:-2}
pin=
if [ -n "${CPU:-}" ]; then pin="taskset -c $CPU"; fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# LUI x5, 8138 (x5 = 33333248); loop: ADDI x6, x6, 1; ADDI x5, x5, -1; BNE x5, x0, loop; ECALL.
printf '01 FC A2 B7\r\n00 13 03 13\r\nFF F2 82 93\r\nFE 02 9C E3\r\n00 00 00 73\r\n' >"$work/loop.COD"
instructions=99999746
pad=0
while [ "$pad" -le "${LAST:-4096}" ]; do
    best=
    i=0
    while [ "$i" -lt "$repeats" ]; do
        # The child's user time to the microsecond; its environment is PAD alone.
        t=$(PAD="$(head -c "$pad" /dev/zero | tr '\0' x)" python3 -c '
import os, sys
pid = os.fork()
if pid == 0:
    os.dup2(os.open(os.devnull, os.O_WRONLY), 1)
    os.execvpe(sys.argv[1], sys.argv[1:], {"PAD": os.environ["PAD"]})
_, status, usage = os.wait4(pid, 0)
print("%.4f" % usage.ru_utime if status == 0 else "failed")
' $pin setarch "$(uname -m)" -R "$cli" --max-cycles 200000000 "$work/loop.COD")
        if [ -z "$best" ] || [ "$(echo "$t < $best" | bc)" = 1 ]; then best=$t; fi
        i=$((i + 1))
    done
    echo "$pad $best" | awk -v n=$instructions '{ printf "pad %5d  user %7.4f s  %7.1f M/s\n", $1, $2, n / $2 / 1e6 }'
    pad=$((pad + step))
done | tee "$work/out"
awk '{ r = $6; if (min == "" || r < min) min = r; if (r > max) max = r }
     END { printf "slowest %.1f M/s, fastest %.1f M/s, ratio %.2f\n", min, max, min / max }' "$work/out"
