#!/usr/bin/env bash
# Installs what the Windows lane needs on Debian 12, as root (or through sudo): the MinGW-w64
# cross compilers with the posix thread model and windres, Wine (64-bit only), GoogleTest's
# sources, dpkg-dev for `apt-get source`, nasm for libjpeg-turbo's SIMD, CMake and Ninja, NSIS for the installer, the
# label's font, and the end-to-end tests' X server, window manager and sound server
# (scripts/debian-packages.sh), and osslsigncode with openssl to sign what it makes. Asks apt
# nothing when all of it is installed already.
set -euo pipefail
# shellcheck source=scripts/debian-packages.sh
source "$(dirname "$0")/../debian-packages.sh"

packages=(
  # the cross build: C and C++ with std::thread (-posix), binutils with windres
  gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  cmake ninja-build
  # GoogleTest built from its sources for MinGW (/usr/src/googletest)
  googletest
  # libjpeg-turbo built from Debian's source package, and checked against Debian's own
  # build (scripts/windows/check-jpeg-decoder.sh); nasm assembles its SIMD code
  dpkg-dev g++ libjpeg62-turbo-dev nasm
  # running the tests: 64-bit Wine, its own fonts (Tahoma, MS Sans Serif: a recommendation
  # that --no-install-recommends would leave out), and libxcursor1, without which Wine shows
  # no colour pointer
  wine wine64 fonts-wine libxcursor1
  # the font the skins name, which Wine is told to use for Chinese text
  fonts-wqy-microhei
  # the installer (makensis)
  nsis
  # Authenticode signatures (scripts/windows/sign.sh), and the test's throwaway certificates;
  # the release files' test reads the winget manifests
  osslsigncode openssl python3-yaml
  "${e2e_packages[@]}"
)
apt_options=(-qq -o Dpkg::Use-Pty=0)
install_missing "${packages[@]}"
