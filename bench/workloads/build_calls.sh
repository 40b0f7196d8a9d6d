#!/usr/bin/env bash
# Builds the calls workload with clang and ld.lld (Debian's clang and lld packages):
#   build_calls.sh OUT_DIR [ROUNDS]
# OUT_DIR/calls.COD  the code file for orvanta-cli: code at address 0, the table after it
# OUT_DIR/calls.elf  the same program as a static RV32I Linux executable (exit through ECALL 93)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:?usage: build_calls.sh OUT_DIR [ROUNDS]}
rounds=${2:-132000}
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
python3 "$here/make_calls.py" "$rounds" > "$tmp/calls.S"
clang --target=riscv32-unknown-elf -march=rv32i -mabi=ilp32 -c "$tmp/calls.S" -o "$tmp/calls.o"
ld.lld -static -e _start "$tmp/calls.o" -o "$out/calls.elf"
printf 'SECTIONS { . = 0; .text : { *(.text) } .data : { *(.data) } }\n' > "$tmp/flat.ld"
ld.lld -T "$tmp/flat.ld" "$tmp/calls.o" -o "$tmp/flat.elf"
llvm-objcopy -O binary "$tmp/flat.elf" "$tmp/flat.bin"
# One line per word, its bytes from the highest address down, then its address.
od -An -v -tx1 -w4 "$tmp/flat.bin" | awk '{ printf "%s %s %s %s # %d\r\n", toupper($4), toupper($3), toupper($2), toupper($1), 4 * (NR - 1) }' > "$out/calls.COD"
