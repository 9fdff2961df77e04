#!/usr/bin/env bash
# scripts/windows/wine-run.sh as ctest uses it:
#   wine_run_test.sh <wine-run.sh> <exit_with.exe>
# - the program's exit code comes through, ExitProcess(-1) as 255;
# - a 32-bit program is refused rather than passed with exit code 0;
# - started with no wineserver running, nothing Wine leaves running holds the caller's
#   output open (ctest would wait on it): once the wrapper returns, no process but the
#   reader has the pipe it wrote into;
# - a prefix of a caller's own (TIBBO_WINE_SLOT, as ctest's wine_prefixes resource gives
#   one) is another folder, its user folders link into its own HOME, its programs run with
#   a wineserver of their own: a registry value written there is not in the build's prefix.
set -uo pipefail
run=$1
program=$2
work=$(dirname "$program")/wine-run-test
rm -rf "$work"
mkdir -p "$work"
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

for code in 0 3 -1; do
  expected=$((code & 255))
  output=$("$run" "$program" "$code" 2>&1)
  status=$?
  [ "$status" -eq "$expected" ] || fail "ExitProcess($code) came through as $status, not $expected"
  [[ "$output" == *"running under Wine"* ]] || fail "no output from the program: $output"
done

# The same program with its PE header saying i386.
cp "$program" "$work/as_32_bit.exe"
offset=$(od -An -tu4 -j60 -N4 "$program" | tr -d ' ')
printf '\x4c\x01' | dd of="$work/as_32_bit.exe" bs=1 seek=$((offset + 4)) conv=notrunc status=none
"$run" "$work/as_32_bit.exe" 0 >"$work/refusal.txt" 2>&1
status=$?
[ "$status" -ne 0 ] || fail "a 32-bit program passed"
grep -q "not a 64-bit program" "$work/refusal.txt" || fail "no reason given: $(cat "$work/refusal.txt")"

# No wineserver, then a run into a pipe: the wrapper starts the server and the services.
"$run" --stop "$(dirname "$program")"
coproc reader { cat >/dev/null; }
# shellcheck disable=SC2154 # reader_PID is set by coproc
reader_pid=$reader_PID
writer=${reader[1]}
pipe=$(readlink "/proc/$$/fd/$writer")
"$run" "$program" 0 >&"$writer" 2>&1 || fail "the run into a pipe failed"
# Ours closed, the write end should be nobody's.
exec {writer}>&-
holders=()
inode=${pipe//[^0-9]/}
while IFS= read -r fd; do
  pid=${fd#/proc/}
  pid=${pid%%/*}
  # The write end: opened write-only (the lowest octal digit of its flags is 1).
  flags=$(sed -n 's/^flags:[[:space:]]*//p' "/proc/$pid/fdinfo/${fd##*/}" 2>/dev/null)
  [ "${flags: -1}" = 1 ] && holders+=("$pid $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)")
done < <(find /proc/[0-9]*/fd -maxdepth 1 -lname "pipe:?$inode?" 2>/dev/null)
[ "${#holders[@]}" -eq 0 ] || fail "still holding the caller's output: ${holders[*]}"
wait "$reader_pid"

# A prefix of the caller's own, beside the one this test runs in (the build's, or the one
# ctest gave it).
build=$(cd "$(dirname "$program")" && pwd)
while [ ! -e "$build/CMakeCache.txt" ] && [ "$build" != / ]; do build=$(dirname "$build"); done
slot=wine_run_test
own=(env "TIBBO_WINE_SLOT=$slot")
own_prefix=$("${own[@]}" "$run" --prefix "$build") || fail "no prefix of its own: $own_prefix"
shared_prefix=$("$run" --prefix "$build") || fail "no prefix: $shared_prefix"
[ "$own_prefix" = "$build/wine/slots/$slot/prefix" ] || fail "the prefix of its own is $own_prefix"
[ "$own_prefix" != "$shared_prefix" ] || fail "the prefix of its own is the shared one"
links=0
while IFS= read -r link; do
  links=$((links + 1))
  target=$(readlink "$link")
  [[ "$target" == "$build/wine/slots/$slot/home"* ]] || fail "$link links to $target"
done < <(find "$own_prefix/drive_c/users" -type l)
[ "$links" -gt 0 ] || fail "no user folder links in $own_prefix"
output=$("${own[@]}" "$run" "$program" 3 2>&1)
status=$?
[ "$status" -eq 3 ] ||
  fail "in the prefix of its own, ExitProcess(3) came through as $status: $output"
key='HKCU\Software\TibboWineRunTest'
reg=drive_c/windows/system32/reg.exe
"${own[@]}" "$run" "$own_prefix/$reg" add "$key" /v Mark /d own /f >"$work/reg.txt" 2>&1 ||
  fail "reg add in the prefix of its own: $(cat "$work/reg.txt")"
"${own[@]}" "$run" "$own_prefix/$reg" query "$key" /v Mark >"$work/reg.txt" 2>&1 ||
  fail "the value is not in the prefix of its own: $(cat "$work/reg.txt")"
if "$run" "$shared_prefix/$reg" query "$key" /v Mark >"$work/reg.txt" 2>&1; then
  fail "the value written in the prefix of its own is in the shared one: $(cat "$work/reg.txt")"
fi
"${own[@]}" "$run" --stop "$build"
rm -rf "$build/wine/slots/$slot"

[ "$failures" -eq 0 ] && echo "all passed"
[ "$failures" -eq 0 ]
