#!/usr/bin/env bash
# Stages the program's folder as users get it, from a Windows build: tibbo.exe without its
# debugging information (then signed, when scripts/windows/sign.sh is given a certificate),
# animations/, sounds/, LICENSE and README.txt. The zip and the installer are made from it.
#
#   scripts/windows/stage-program.sh [Windows build] [folder]
#   (build-windows and build-windows/zip/tibbo unless told)
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${1:-build-windows}
staging=${2:-$build/zip/tibbo}
rm -rf "$staging"
mkdir -p "$staging"
cp LICENSE "$staging/"
# Without its debugging information: a user's copy need not carry it.
x86_64-w64-mingw32-strip -o "$staging/tibbo.exe" "$build/tibbo.exe"
scripts/windows/sign.sh "$staging/tibbo.exe"
cp -r "$build/animations" "$build/sounds" "$staging/"
cat >"$staging/README.txt" <<'TEXT'
Tibbo, a desktop cat for Windows (64-bit)

Start tibbo.exe. Keep it beside its animations and sounds folders.
Click the cat to play with it; drag the room around it or the band under it to move it.
Esc, Alt+F4 or the button close it.

On its first start Tibbo writes its skin engine, SkinH_EL.dll (hidden), beside itself.
TEXT
