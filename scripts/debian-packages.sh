# shellcheck shell=bash
# Sourced by scripts/setup-debian.sh and scripts/windows/install-tools.sh: the packages the
# end-to-end tests run on, and installing what is missing of a list.

# End-to-end tests: a headless X server, a window manager, input, screenshots, and the
# pointer's picture read back from the server; a sound server of the tests' own, and its
# clients to play into it and record it; a second window manager, one that does not focus
# new windows.
# shellcheck disable=SC2034 # used by the scripts that source this
e2e_packages=(
  xvfb openbox xdotool x11-utils imagemagick python3 procps libxfixes3
  pulseaudio pulseaudio-utils fluxbox
)

run_as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# install_missing <package>...: asks apt only when one of them is not installed yet, so a
# machine that has them all answers at once. apt_options (an array, if set) goes to both
# apt-get calls, -qq for a quiet run.
install_missing() {
  local package missing=()
  [ -n "${apt_options+set}" ] || local apt_options=()
  # One dpkg-query for the whole list: one a package costs a second on a long list.
  local installed
  installed=" $(dpkg-query -W -f='${Package}=${Status} ' "$@" 2>/dev/null || true)"
  for package in "$@"; do
    [[ "$installed" == *" $package=install ok installed "* ]] || missing+=("$package")
  done
  if [ "${#missing[@]}" -gt 0 ]; then
    run_as_root apt-get "${apt_options[@]}" update
    run_as_root env DEBIAN_FRONTEND=noninteractive apt-get "${apt_options[@]}" install -y --no-install-recommends "${missing[@]}"
  fi
}
