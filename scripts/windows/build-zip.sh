#!/usr/bin/env bash
# The Windows program from a fresh Debian 12 machine: the tools (scripts/windows/
# install-tools.sh), the Linux build's art and tables (the generators need cairo, so the
# Windows build takes the frames, sounds, pointers, icons and skins they draw), libjpeg-turbo
# and GoogleTest for Windows, the cross build, build-windows/tibbo-windows-x64.zip (tibbo.exe,
# animations/, sounds/, LICENSE, README.txt), the installer build-windows/tibbo-setup-x64.exe
# made from the same folder (scripts/windows/build-installer.sh) with its winget manifests,
# build-windows/SHA256SUMS for the zip and the installer, and every Windows test under Wine,
# the installer's own among them.
#
# With a code-signing certificate (TIBBO_SIGN_PKCS12, a PKCS#12 file, and
# TIBBO_SIGN_PASSWORD; TIBBO_SIGN_TIMESTAMP_URL for a timestamp server, only when given),
# the skin engine is signed before the program takes it in, then tibbo.exe, the uninstaller
# and the installer (scripts/windows/sign.sh). Without one, nothing is signed.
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
scripts/windows/stage-program.sh build-windows "$staging"
(cd build-windows/zip && rm -f ../tibbo-windows-x64.zip &&
  cmake -E tar cf ../tibbo-windows-x64.zip --format=zip tibbo)
echo "built build-windows/tibbo-windows-x64.zip ($(stat -c %s build-windows/tibbo-windows-x64.zip) bytes)"
scripts/windows/build-installer.sh "$staging"
(cd build-windows && sha256sum tibbo-windows-x64.zip tibbo-setup-x64.exe >SHA256SUMS)

# The tests last: the installer's test installs build-windows/tibbo-setup-x64.exe. A test
# that fails is run once more before the build is called failed: Wine now and then fails a
# program's start on a loaded machine (one unit test whose clock is virtual failed once in
# 0.15 s and passed on every rerun). Its first output is printed either way.
ctest --preset windows --repeat until-pass:2
