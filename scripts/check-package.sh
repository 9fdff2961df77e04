#!/usr/bin/env bash
# Checks the Debian package that scripts/build-deb.sh made: lintian (no errors, no
# warnings), the desktop entry and the AppStream metainfo validated, a catalogue for each
# language of po/LINGUAS; then installs it with
# dpkg, starts the desktop entry's command under Xvfb and openbox
# (tests/e2e/installed_package.py), removes the package again and checks that nothing of it
# is left. Needs root, and a machine where nothing else is using an installed Tibbo.
set -euo pipefail
cd "$(dirname "$0")/.."

debs=(build-deb/tibbo_*.deb)
deb=${debs[0]}
[ -f "$deb" ] || { echo "no package in build-deb/: run scripts/build-deb.sh first" >&2; exit 1; }

echo "--- lintian"
lintian --fail-on error,warning --display-info build-deb/*.deb
echo "lintian: no errors, no warnings"

unpacked=$(mktemp -d)
listed=$(mktemp)
trap 'rm -rf "$unpacked" "$listed"' EXIT
dpkg-deb -x "$deb" "$unpacked"
echo "--- desktop-file-validate"
desktop-file-validate "$unpacked"/usr/share/applications/*.desktop
echo "--- appstreamcli validate"
appstreamcli validate --no-net --strict "$unpacked"/usr/share/metainfo/*.metainfo.xml
echo "--- the catalogues of po/LINGUAS"
mapfile -t languages < <(grep -v '^#' po/LINGUAS)
for language in "${languages[@]}"; do
  msgunfmt "$unpacked/usr/share/locale/$language/LC_MESSAGES/tibbo.mo" >/dev/null
  echo "$language: /usr/share/locale/$language/LC_MESSAGES/tibbo.mo"
done
echo "--- installed size: $(dpkg-deb -f "$deb" Installed-Size) KiB"

if dpkg-query -W -f='${Status}' tibbo 2>/dev/null | grep -q 'ok installed'; then
  echo "tibbo is installed already: remove it first (dpkg --purge tibbo)" >&2
  exit 1
fi
# What the package would add: every path it holds that is not on the machine yet.
dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -e 's|^\./|/|' -e 's|/$||' | grep -v '^/\?$' |
  while read -r path; do
    [ -e "$path" ] || [ -L "$path" ] || echo "$path"
  done >"$listed"
echo "--- dpkg -i ($(wc -l <"$listed") new paths)"
dpkg -i "$deb"
trap 'dpkg --purge tibbo >/dev/null 2>&1 || true; rm -rf "$unpacked" "$listed"' EXIT

echo "--- the installed pet under Xvfb and openbox"
PYTHONDONTWRITEBYTECODE=1 python3 tests/e2e/installed_package.py -v

echo "--- dpkg --purge"
dpkg --purge tibbo
left=()
while read -r path; do
  if [ -e "$path" ] || [ -L "$path" ]; then left+=("$path"); fi
done <"$listed"
for folder in /usr/lib/tibbo /usr/share/tibbo; do
  if [ -e "$folder" ]; then left+=("$folder"); fi
done
if [ "${#left[@]}" -gt 0 ]; then
  echo "left behind after removing the package:" >&2
  printf '  %s\n' "${left[@]}" >&2
  exit 1
fi
echo "removed: nothing of the package is left"
