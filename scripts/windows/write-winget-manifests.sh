#!/usr/bin/env bash
# Writes the installer's three winget manifests (schema 1.6.0) into a winget/ folder beside
# it, from the facts the Windows build has (product.env: version, publisher, homepage) and the
# installer itself (its SHA-256): the version manifest, the installer manifest (NSIS, x64, one
# entry for the current user and one for everyone, each with its silent switches, and the
# Add/Remove Programs entry the installer writes) and the default locale's (the licence and
# a short description). The installer's address is the homepage's download folder unless
# TIBBO_INSTALLER_URL gives it.
#
#   scripts/windows/write-winget-manifests.sh <installer> <product.env>
set -euo pipefail

installer=$1
# shellcheck source=/dev/null
source "$2"
[ -f "$installer" ] || {
  echo "no installer at $installer" >&2
  exit 1
}
identifier=TibboAuthors.Tibbo
name=$(basename "$installer")
url=${TIBBO_INSTALLER_URL:-${TIBBO_HOMEPAGE%/}/download/$TIBBO_VERSION/$name}
sha256=$(sha256sum "$installer" | cut -d' ' -f1 | tr a-f A-F)
folder=$(dirname "$installer")/winget
rm -rf "$folder"
mkdir -p "$folder"

cat >"$folder/$identifier.yaml" <<YAML
PackageIdentifier: $identifier
PackageVersion: $TIBBO_VERSION
DefaultLocale: en-US
ManifestType: version
ManifestVersion: 1.6.0
YAML

# The switches the installer knows (packaging/windows/tibbo.nsi): /S, /CurrentUser, /AllUsers
# and /D= for the folder; it ends with 2 when a running pet would not close.
entry() {
  local scope=$1 switch=$2
  cat <<YAML
- Architecture: x64
  Scope: $scope
  InstallerUrl: $url
  InstallerSha256: $sha256
  InstallerSwitches:
    Silent: /S $switch
    SilentWithProgress: /S $switch
    InstallLocation: /D=<INSTALLPATH>
YAML
  if [ "$scope" = machine ]; then
    echo "  ElevationRequirement: elevatesSelf"
  fi
  cat <<YAML
  AppsAndFeaturesEntries:
  - DisplayName: Tibbo
    Publisher: $TIBBO_PUBLISHER
    DisplayVersion: $TIBBO_VERSION
    InstallerType: nullsoft
YAML
}
{
  cat <<YAML
PackageIdentifier: $identifier
PackageVersion: $TIBBO_VERSION
InstallerType: nullsoft
InstallModes:
- interactive
- silent
- silentWithProgress
UpgradeBehavior: install
ExpectedReturnCodes:
- InstallerReturnCode: 2
  ReturnResponse: packageInUse
Installers:
YAML
  entry user /CurrentUser
  entry machine /AllUsers
  cat <<YAML
ManifestType: installer
ManifestVersion: 1.6.0
YAML
} >"$folder/$identifier.installer.yaml"

cat >"$folder/$identifier.locale.en-US.yaml" <<YAML
PackageIdentifier: $identifier
PackageVersion: $TIBBO_VERSION
PackageLocale: en-US
Publisher: $TIBBO_PUBLISHER
PublisherUrl: $TIBBO_HOMEPAGE
PackageName: Tibbo
PackageUrl: $TIBBO_HOMEPAGE
License: MIT
Copyright: $TIBBO_COPYRIGHT
ShortDescription: A grey tabby that sits on your desktop and answers when you click it
Moniker: tibbo
Tags:
- desktop-pet
- cat
ManifestType: defaultLocale
ManifestVersion: 1.6.0
YAML
echo "wrote $folder/ ($identifier $TIBBO_VERSION)"
