#!/bin/sh
# Builds the Debian package from a build folder into a temporary folder and checks it: the files
# it holds, its computed dependencies, its menu entries (desktop-file-validate) and file types,
# its icons, lintian, and the programs run from the unpacked package in a folder without tables.
#   check_package.sh BUILD_DIR SOURCE_DIR
# Exit 77 (skipped) without dpkg-deb or cpack.
set -u
build=$(cd "$1" && pwd) source=$(cd "$2" && pwd)
for tool in cpack dpkg-deb; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIPPED: $tool is not installed"; exit 77; }
done
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL  $*"; failures=$((failures + 1)); }
ok() { echo "ok    $*"; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log"; echo "FAIL  cpack"; exit 1; }
deb=$(ls "$tmp"/out/riscv-toolset_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { cat "$tmp/cpack.log"; echo "FAIL  no package made"; exit 1; }
ok "package: $(basename "$deb")"

# The files.
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$tmp/files"
expect_file() { grep -qx "$1" "$tmp/files" && ok "holds $1" || fail "missing $1"; }
for f in /usr/bin/quillet /usr/bin/orvanta /usr/bin/quillet-cli /usr/bin/orvanta-cli \
         /usr/share/applications/quillet.desktop /usr/share/applications/orvanta.desktop \
         /usr/share/mime/packages/riscv-toolset.xml \
         /usr/share/riscv-toolset/data/Instr_Set.txt /usr/share/riscv-toolset/data/change.txt \
         /usr/share/riscv-toolset/data/pseudo.txt /usr/share/riscv-toolset/data/regs_rus.rtf \
         /usr/share/riscv-toolset/data/regs_eng.rtf \
         /usr/share/doc/riscv-toolset/copyright /usr/share/doc/riscv-toolset/changelog.gz; do
  expect_file "$f"
done
for program in quillet orvanta; do
  expect_file "/usr/share/icons/hicolor/scalable/apps/$program.svg"
  for size in 16 22 24 32 48 64 128 256; do
    expect_file "/usr/share/icons/hicolor/${size}x${size}/apps/$program.png"
  done
  expect_file "/usr/share/man/man1/$program.1.gz"
  expect_file "/usr/share/man/man1/$program-cli.1.gz"
done
for example in "$source"/examples/*; do
  expect_file "/usr/share/riscv-toolset/examples/$(basename "$example")"
done
outside=$(grep -v '^/usr/\(bin\|share\)/' "$tmp/files" | grep -vx '/\|/usr/\|/usr/bin/\|/usr/share/')
[ -z "$outside" ] && ok "nothing outside /usr/bin and /usr/share" || fail "outside: $outside"

# The control fields: the dependencies come from the binaries.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6network6 libc6 libstdc++6; do
  case "$depends" in *"$lib"*) ok "depends on $lib" ;; *) fail "no $lib in Depends: $depends" ;; esac
done
[ "$(dpkg-deb -f "$deb" Package)" = riscv-toolset ] && ok "package name" || fail "package name"

# Unpacked: menu entries, file types, icons.
root="$tmp/root"
dpkg-deb -x "$deb" "$root"
for program in quillet orvanta; do
  entry="$root/usr/share/applications/$program.desktop"
  if command -v desktop-file-validate >/dev/null 2>&1; then
    out=$(desktop-file-validate "$entry" 2>&1)
    [ $? -eq 0 ] && [ -z "$out" ] && ok "desktop-file-validate $program.desktop" ||
      fail "desktop-file-validate $program.desktop: $out"
  fi
  grep -qx "Exec=$program %f" "$entry" && ok "$program.desktop passes the file" ||
    fail "$program.desktop: no Exec=$program %f"
  grep -q '^Name=[A-Za-z]' "$entry" && grep -q '^Name\[ru\]=' "$entry" &&
    ok "$program.desktop has its name in English and in Russian" ||
    fail "$program.desktop: Name= (English) and Name[ru]= wanted"
  for size in 16 22 24 32 48 64 128 256; do
    png="$root/usr/share/icons/hicolor/${size}x${size}/apps/$program.png"
    # Width and height: big-endian numbers at bytes 16 and 20 of a PNG.
    dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')
    [ "$dims" = "${size}x${size}" ] || fail "$program.png in ${size}x${size} is $dims"
  done
done
grep -qx 'MimeType=text/x-riscv-assembly;' "$root/usr/share/applications/quillet.desktop" &&
  grep -qx 'MimeType=text/x-riscv-code;' "$root/usr/share/applications/orvanta.desktop" &&
  ok "each program opens its own file type" || fail "MimeType of the entries"
if command -v update-mime-database >/dev/null 2>&1; then
  mkdir -p "$tmp/mime/packages"
  cp "$root/usr/share/mime/packages/riscv-toolset.xml" "$tmp/mime/packages/"
  if update-mime-database "$tmp/mime" >"$tmp/mime.log" 2>&1; then
    for glob in 'text/x-riscv-assembly:\*\.ASM' 'text/x-riscv-assembly:\*\.asm' \
                'text/x-riscv-code:\*\.COD' 'text/x-riscv-code:\*\.cod'; do
      grep -q "$glob" "$tmp/mime/globs2" && ok "file type $glob" || fail "no glob $glob"
    done
  else
    fail "update-mime-database: $(cat "$tmp/mime.log")"
  fi
fi
if command -v lintian >/dev/null 2>&1; then
  lintian --tag-display-limit 0 "$deb" >"$tmp/lintian" 2>&1
  if grep -q '^E:' "$tmp/lintian"; then fail "lintian errors: $(grep '^E:' "$tmp/lintian")"; else ok "lintian: no error"; fi
  grep '^W:' "$tmp/lintian"
fi

# The programs from the unpacked package, in a folder without tables.
work="$tmp/empty"
mkdir -p "$work" "$tmp/config" "$tmp/runtime"
chmod 700 "$tmp/runtime"
cp "$source/examples/sum.ASM" "$work/sum.ASM"
cd "$work" || exit 1
if "$root/usr/bin/quillet-cli" -o sum.COD sum.ASM 2>"$tmp/cli.err" && cmp -s sum.COD "$source/examples/sum.COD"; then
  ok "quillet-cli translates with the shipped tables"
else
  fail "quillet-cli: $(cat "$tmp/cli.err")"
fi
"$root/usr/bin/orvanta-cli" --json sum.COD | grep -q '"state": "NormalEnd"' &&
  ok "orvanta-cli runs the code" || fail "orvanta-cli"
# The desktop programs, offscreen, for a few seconds: every box they show is also written to
# standard error.
run() {  # run SECONDS PROGRAM ARGS...: standard error in $tmp/stderr
  seconds=$1; shift
  env QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$tmp/config" XDG_RUNTIME_DIR="$tmp/runtime" \
    timeout "$seconds" "$@" >"$tmp/stdout" 2>"$tmp/stderr"
}
run 4 "$root/usr/bin/quillet" sum.ASM
if [ $? -eq 124 ] && ! grep -q '^quillet: ' "$tmp/stderr"; then
  ok "quillet starts without tables in its folder and opens sum.ASM without a message"
else
  fail "quillet: $(cat "$tmp/stderr")"
fi
run 4 "$root/usr/bin/orvanta" sum.COD
if [ $? -eq 124 ] && ! grep -q '^orvanta: ' "$tmp/stderr"; then
  ok "orvanta starts without regs_rus.rtf in its folder and loads sum.COD without a message"
else
  fail "orvanta: $(cat "$tmp/stderr")"
fi
run 4 "$root/usr/bin/quillet" a.ASM b.ASM
grep -q 'открывается один файл, а дано 2' "$tmp/stderr" && ok "quillet refuses two files" ||
  fail "quillet with two files: $(cat "$tmp/stderr")"
run 4 "$root/usr/bin/orvanta" sum.ASM
grep -q '"sum.ASM" - не файл с кодом' "$tmp/stderr" && ok "orvanta refuses a source file" ||
  fail "orvanta with sum.ASM: $(cat "$tmp/stderr")"
run 4 "$root/usr/bin/orvanta" --help
[ $? -eq 0 ] && grep -q "^вызов: orvanta \[--lang ru|en\] \[ФАЙЛ.COD\]" "$tmp/stdout" && ok "orvanta --help" ||
  fail "orvanta --help"
# The English catalog is built into the program.
run 4 "$root/usr/bin/orvanta" --lang en --help
[ $? -eq 0 ] && grep -q "^usage: orvanta \[--lang ru|en\] \[FILE.COD\]" "$tmp/stdout" &&
  ok "orvanta --lang en --help" || fail "orvanta --lang en --help"

[ "$failures" -eq 0 ] && echo "package checked: $deb" || echo "$failures failures"
[ "$failures" -eq 0 ]
