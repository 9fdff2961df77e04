#!/usr/bin/env bash
# Builds the Windows installer, build-windows/tibbo-setup-x64.exe, with NSIS (makensis) from
# packaging/windows/tibbo.nsi: the program's folder as scripts/windows/build-zip.sh stages it
# (build-windows/zip/tibbo), the skin engine the Windows build makes (build-windows/skin/
# SkinH_EL.dll), the icon that the Linux build draws (build/generated/icons/tibbo.ico) and the
# version in the top-level CMakeLists.txt. Any makensis warning fails the build.
#
#   scripts/windows/build-installer.sh [staging folder] [icon] [installer] [skin engine]
set -euo pipefail
cd "$(dirname "$0")/../.."

staging=${1:-build-windows/zip/tibbo}
icon=${2:-build/generated/icons/tibbo.ico}
installer=${3:-build-windows/tibbo-setup-x64.exe}
engine=${4:-build-windows/skin/SkinH_EL.dll}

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

version=$(sed -n 's/^project(tibbo .*VERSION \([0-9]*\.[0-9]*\.[0-9]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || {
  echo "no version found in CMakeLists.txt's project()" >&2
  exit 1
}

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

mkdir -p "$(dirname "$installer")"
absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
makensis -V2 -WX -INPUTCHARSET UTF8 \
  "-DSTAGING=$(absolute "$staging")" \
  "-DUNINSTALL_LIST=$list" \
  "-DENGINE=$(absolute "$engine")" \
  "-DICON=$(absolute "$icon")" \
  "-DVERSION=$version" \
  "-DOUTFILE=$(absolute "$installer")" \
  packaging/windows/tibbo.nsi
echo "built $installer ($(stat -c %s "$installer") bytes, version $version)"
