#!/usr/bin/env bash
# The Windows program from a fresh Debian 12 machine: the tools (scripts/windows/
# install-tools.sh), the Linux build's art and tables (the generators need cairo, so the
# Windows build takes the frames, sounds, pointers, icons and skins they draw), libjpeg-turbo
# and GoogleTest for Windows, the cross build, build-windows/tibbo-windows-x64.zip (tibbo.exe,
# animations/, sounds/, LICENSE, README.txt), the installer build-windows/tibbo-setup-x64.exe
# made from the same folder (scripts/windows/build-installer.sh), and every Windows test
# under Wine, the installer's own among them.
set -euo pipefail
cd "$(dirname "$0")/../.."

./scripts/setup-debian.sh
# The Linux build's art, and what the Windows end-to-end tests read of it: its tables
# (tables.json, written only where the tests are built) and the program beside them. The
# default preset keeps whatever the pet preset drew in build/.
cmake --preset default
cmake --build build --target artwork icons tibbo_skins sounds tables_json tibbo
scripts/windows/install-tools.sh
scripts/windows/build-deps.sh
cmake --preset windows
cmake --build --preset windows
staging=build-windows/zip/tibbo
rm -rf build-windows/zip
mkdir -p "$staging"
cp LICENSE "$staging/"
# Without its debugging information: a user's copy need not carry it.
x86_64-w64-mingw32-strip -o "$staging/tibbo.exe" build-windows/tibbo.exe
cp -r build-windows/animations build-windows/sounds "$staging/"
cat > "$staging/README.txt" <<'TEXT'
Tibbo, a desktop cat for Windows (64-bit)

Start tibbo.exe. Keep it beside its animations and sounds folders.
Click the cat to play with it; drag the room around it or the band under it to move it.
Esc, Alt+F4 or the button close it.

On its first start Tibbo writes its skin engine, SkinH_EL.dll (hidden), beside itself.
TEXT
(cd build-windows/zip && rm -f ../tibbo-windows-x64.zip &&
  cmake -E tar cf ../tibbo-windows-x64.zip --format=zip tibbo)
echo "built build-windows/tibbo-windows-x64.zip ($(stat -c %s build-windows/tibbo-windows-x64.zip) bytes)"
scripts/windows/build-installer.sh "$staging"

# The tests last: the installer's test installs build-windows/tibbo-setup-x64.exe. A test
# that fails is run once more before the build is called failed: Wine now and then fails a
# program's start on a loaded machine (one unit test whose clock is virtual failed once in
# 0.15 s and passed on every rerun). Its first output is printed either way.
ctest --preset windows --repeat until-pass:2
