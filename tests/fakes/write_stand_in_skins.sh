#!/bin/sh
# Writes thirty-three small stand-in skins into the folder $1: a skin file's header (magic,
# version, size, LZMA properties) and a few distinct bytes, no more.
set -eu
mkdir -p "$1"
for n in $(seq -w 1 33); do
  printf '.SHE\000\003\000\000\020\000\135\000\000\200\000stand-in %s' "$n" >"$1/skin$n.she"
done
