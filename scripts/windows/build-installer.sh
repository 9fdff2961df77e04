#!/usr/bin/env bash
# Builds the Windows installer, build-windows/tibbo-setup-x64.exe, with NSIS (makensis) from
# packaging/windows/tibbo.nsi: the program's folder as scripts/windows/build-zip.sh stages it
# (build-windows/zip/tibbo), the skin engine the Windows build makes (build-windows/skin/
# SkinH_EL.dll), the icon that the Linux build draws (build/generated/icons/tibbo.ico) and the
# version and publisher the Windows build has (build-windows/product.env, from the top-level
# CMakeLists.txt's project()). Any makensis warning fails the build. Beside the installer go
# its winget manifests (scripts/windows/write-winget-manifests.sh).
#
# With TIBBO_SIGN_PKCS12 (and TIBBO_SIGN_PASSWORD) set, the uninstaller and the installer are
# signed as makensis writes them (scripts/windows/sign.sh).
#
#   scripts/windows/build-installer.sh [staging folder] [icon] [installer] [skin engine]
#   TIBBO_WINDOWS_BUILD_DIR: the Windows build (build-windows unless set)
set -euo pipefail
cd "$(dirname "$0")/../.."

staging=${1:-build-windows/zip/tibbo}
icon=${2:-build/generated/icons/tibbo.ico}
installer=${3:-build-windows/tibbo-setup-x64.exe}
build_dir=${TIBBO_WINDOWS_BUILD_DIR:-build-windows}
engine=${4:-$build_dir/skin/SkinH_EL.dll}

for needed in "$staging/tibbo.exe" "$staging/LICENSE" "$staging/README.txt" "$icon" "$engine"; do
  [ -f "$needed" ] || {
    echo "missing $needed: stage the program with scripts/windows/build-zip.sh first" >&2
    exit 1
  }
done
for needed in "$staging/animations" "$staging/sounds"; do
  [ -d "$needed" ] || {
    echo "missing $needed/: stage the program with scripts/windows/build-zip.sh first" >&2
    exit 1
  }
done
command -v makensis >/dev/null || {
  echo "no makensis: run scripts/windows/install-tools.sh" >&2
  exit 1
}

[ -f "$build_dir/product.env" ] || {
  echo "missing $build_dir/product.env: configure the Windows build (cmake --preset windows)" >&2
  exit 1
}
# shellcheck source=/dev/null
source "$build_dir/product.env"
version=$TIBBO_VERSION

# What the uninstaller deletes: each file under animations/ and sounds/, then each folder,
# deepest first (the rest it names itself). A name NSIS would read as a variable or that
# closes the quotes is refused. ($INSTDIR is NSIS's, written as it is.)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
list=$work/uninstall-files.nsh
(
  cd "$staging"
  if find animations sounds | grep -q '[$"`]'; then
    echo "a file name under $staging holds \$, \" or \`, which the uninstaller list cannot" >&2
    exit 1
  fi
  # shellcheck disable=SC2016
  find animations sounds -type f | LC_ALL=C sort | sed 's|/|\\|g; s|.*|Delete "$INSTDIR\\&"|'
  # shellcheck disable=SC2016
  find animations sounds -depth -type d | sed 's|/|\\|g; s|.*|RMDir "$INSTDIR\\&"|'
) >"$list"
# What the installer puts in the folder, for the next install to take away first: every
# file, then every folder (deepest first, ending in \), in UTF-16 as NSIS reads it.
installed=$work/installed-files.txt
(
  cd "$staging"
  printf '%s\n' tibbo.exe LICENSE README.txt SkinH_EL.dll
  find animations sounds -type f | LC_ALL=C sort
  find animations sounds -depth -type d | sed 's|$|/|'
) | sed 's|/|\\|g; s|$|\r|' | iconv -f UTF-8 -t UTF-16LE >"$installed"

options=()
if [ -n "${TIBBO_SIGN_PKCS12:-}" ]; then
  options=("-DSIGN=$PWD/scripts/windows/sign.sh")
fi
# For the installer's test alone: the account the installer believes it runs as
# (packaging/windows/tibbo.nsi, STAND_IN_ACCOUNT: filtered or standard).
if [ -n "${TIBBO_INSTALLER_STAND_IN_ACCOUNT:-}" ]; then
  options+=("-DSTAND_IN_ACCOUNT=$TIBBO_INSTALLER_STAND_IN_ACCOUNT")
fi

mkdir -p "$(dirname "$installer")"
absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
makensis -V2 -WX -INPUTCHARSET UTF8 \
  "-DSTAGING=$(absolute "$staging")" \
  "-DUNINSTALL_LIST=$list" \
  "-DINSTALLED_LIST=$installed" \
  "-DENGINE=$(absolute "$engine")" \
  "-DICON=$(absolute "$icon")" \
  "-DVERSION=$version" \
  "-DPUBLISHER=$TIBBO_PUBLISHER" \
  "-DCOPYRIGHT=$TIBBO_COPYRIGHT" \
  "-DOUTFILE=$(absolute "$installer")" \
  "${options[@]}" \
  packaging/windows/tibbo.nsi
echo "built $installer ($(stat -c %s "$installer") bytes, version $version)"
scripts/windows/write-winget-manifests.sh "$installer" "$build_dir/product.env"
