#!/usr/bin/env bash
# Installs what Tibbo needs on Debian 12.
#
#   scripts/setup-debian.sh pet   what building and running the pet needs, nothing more
#   scripts/setup-debian.sh       that, and everything the tests, the checks and the
#                                 Debian package need as well
set -euo pipefail
# shellcheck source=scripts/debian-packages.sh
source "$(dirname "$0")/debian-packages.sh"

mode=${1:-all}
case "$mode" in
  pet | all) ;;
  *)
    echo "usage: $0 [pet]" >&2
    exit 2
    ;;
esac

packages=(
  # building the pet (the libraries' -dev packages bring the libraries it runs with)
  cmake ninja-build g++ pkg-config
  libgtk-3-dev libcairo2-dev libgdk-pixbuf-2.0-dev libjpeg62-turbo-dev libx11-dev libsdl2-dev
  liblzma-dev
  # the catalogues of the words shown in the user's language (msgfmt; xgettext for po/)
  gettext
  # running the pet: the font its skins name, which has the Chinese characters of the
  # window's caption and label (5 MB; without it they show as boxes)
  fonts-wqy-microhei
)
if [ "$mode" = all ]; then
  packages+=(
    # unit tests and benchmarks
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    # the hostile skins' pictures, deflated as PNG wants them
    zlib1g-dev
    # end-to-end tests (scripts/debian-packages.sh)
    "${e2e_packages[@]}"
    # the checks CI adds: the house style (clang-format, clang-tidy), clang's sanitizers and
    # libFuzzer for the fuzzers, and llvm-symbolizer for readable reports
    clang clang-format clang-tidy libclang-rt-14-dev llvm-14
    # the compiler cache CI builds with (.ci/run), kept from run to run
    ccache
    # the Debian package: building it, and checking it and its desktop files
    debhelper dpkg-dev lintian desktop-file-utils appstream
  )
fi

install_missing "${packages[@]}"
