#!/usr/bin/env bash
# Builds the Debian package with debhelper: build-deb/tibbo_<version>_<arch>.deb and its
# debug symbols, tibbo-dbgsym_<version>_<arch>.deb. The build runs on a copy of the tree in
# build-deb/, so it leaves nothing in the tree or beside it (dpkg-buildpackage writes its
# results into the folder above the one it builds in).
set -euo pipefail
cd "$(dirname "$0")/.."

out=build-deb
rm -rf "$out"
mkdir -p "$out/tibbo"
tar --exclude=./.git --exclude='./build' --exclude='./build-*' --exclude='./obj-*' \
  --exclude=./debian/tibbo --exclude=./debian/.debhelper --exclude='__pycache__' -cf - . |
  tar -xf - -C "$out/tibbo"
(cd "$out/tibbo" && dpkg-buildpackage --build=binary --no-sign)
rm -rf "$out/tibbo"
ls -l "$out"/*.deb
