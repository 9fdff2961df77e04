#!/usr/bin/env bash
# Checks the cross-built libjpeg-turbo against Linux's: the JPEG fixtures
# (tests/fixtures/hostile_jpegs.cpp: a normal frame, progressive ones, many scans, a junk
# tail, a truncated file, ...) are written by the same program built for Linux and for
# Windows (under Wine), then the Linux-written files are decoded as the stage decodes them by
# tests/windows/decode_jpeg.cpp built both ways. Every file and every decoded pixel (or
# refusal) must be the same. The Linux side is built here with g++ against Debian's
# libjpeg-turbo (libjpeg62-turbo-dev); ctest runs this as jpeg.matches_linux.
#
#   scripts/windows/check-jpeg-decoder.sh [build folder, build-windows by default]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build-windows}" && pwd)
work=$build/jpeg-check
run=$root/scripts/windows/wine-run.sh
mkdir -p "$work/linux"

# The Linux twins, built again only when a source is newer.
linux_build() {
  local program=$work/linux/$1
  shift
  local source newer=no
  for source in "$@" "$root/tests/fixtures/hostile_jpegs.h" "$root/tests/fixtures/jpeg_error_trap.h"; do
    [ "$source" -nt "$program" ] && newer=yes
  done
  [ -x "$program" ] && [ "$newer" = no ] && return
  g++ -std=c++20 -O2 -I"$root" -o "$program" "$@" -ljpeg
}
linux_build write_hostile_jpegs "$root/tests/fixtures/write_hostile_jpegs.cpp" \
  "$root/tests/fixtures/hostile_jpegs.cpp"
linux_build decode_jpeg "$root/tests/windows/decode_jpeg.cpp"

for side in linux windows; do
  rm -rf "$work/written-on-$side" "$work/decoded-on-$side"
  mkdir -p "$work/written-on-$side" "$work/decoded-on-$side"
done
"$work/linux/write_hostile_jpegs" "$work/written-on-linux"
"$run" "$build/tests/windows/write_hostile_jpegs.exe" "$work/written-on-windows"

failures=0
count=0
for jpeg in "$work/written-on-linux"/*.jpg; do
  name=$(basename "$jpeg")
  count=$((count + 1))
  cmp -s "$jpeg" "$work/written-on-windows/$name" || {
    echo "encoded differently on Windows: $name"
    failures=$((failures + 1))
  }
  cp "$jpeg" "$work/decoded-on-linux/" && cp "$jpeg" "$work/decoded-on-windows/"
done
[ "$count" -gt 0 ] || {
  echo "no fixtures were written" >&2
  exit 1
}
(cd "$work/decoded-on-linux" && "$work/linux/decode_jpeg" ./*.jpg)
(cd "$work/decoded-on-windows" && "$run" "$build/tests/windows/decode_jpeg.exe" ./*.jpg)
for result in "$work/decoded-on-linux"/*.jpg.*; do
  name=$(basename "$result")
  if ! cmp -s "$result" "$work/decoded-on-windows/$name"; then
    echo "decoded differently on Windows: $name"
    failures=$((failures + 1))
  else
    echo "same on both: $name ($(stat -c %s "$result") bytes)"
  fi
done
for result in "$work/decoded-on-windows"/*.jpg.*; do
  [ -e "$work/decoded-on-linux/$(basename "$result")" ] || {
    echo "only Windows gave: $(basename "$result")"
    failures=$((failures + 1))
  }
done
echo "$count fixtures; $failures differences"
[ "$failures" -eq 0 ] || exit 1
# The pixels of two 4096-pixel pictures are large: kept only when they differ.
rm -rf "$work/decoded-on-linux" "$work/decoded-on-windows"
