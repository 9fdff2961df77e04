#!/usr/bin/env bash
# Runs a 64-bit Windows program under Wine, in a Wine prefix of the build folder's own, and
# exits with the program's exit code (as Unix sees it: ExitProcess(-1) is 255). ctest runs
# the Windows build's tests through this (the toolchain file's CMAKE_CROSSCOMPILING_EMULATOR);
# by hand:
#
#   scripts/windows/wine-run.sh build-windows/tests/some_test.exe [argument...]
#   scripts/windows/wine-run.sh --stop [build folder]   end the prefix's wineserver now
#   scripts/windows/wine-run.sh --wait [build folder]   wait until every program in the
#                                                       prefix has ended, and its wineserver
#   scripts/windows/wine-run.sh --prefix [build folder] print the WINEPREFIX (made if need be)
#
# The build folder is the nearest folder above the program that holds CMakeCache.txt (or
# TIBBO_WINE_DIR names the folder to keep the prefix in). Under it, wine/prefix is the
# WINEPREFIX and wine/home the HOME, so nothing of the user's own ~/.wine is read or written.
#
# Prefixes side by side: a test that ctest gives one of the wine_prefixes resources
# (tests/windows/wine-prefixes.json, the windows test preset's) runs in wine/slots/<its id>
# instead, a prefix and a wineserver of its own, so that two tests run at once without
# ending or changing each other's; TIBBO_WINE_SLOT=<name> picks wine/slots/<name> by hand.
# Every prefix is a copy of one made once, wine/template, which no program runs in: a copy
# takes a second or two, making one half a minute or more.
#
# What this takes care of, each of which otherwise costs a hang or a false result:
# - the prefix is made once (under a lock, tests may start together; again when Wine or the
#   font settings change) with Mono and Gecko turned off, so wineboot neither asks to
#   install them nor waits for a download; then copied into each prefix (under its own lock);
# - the wineserver and Wine's services (services.exe, explorer, winedevice, plugplay) are
#   started here with their output detached: started by a test, they would inherit ctest's
#   output pipe and hold it open, and ctest would wait for them long after the test ended.
#   The wineserver ends by itself a few seconds after the last program (TIBBO_WINE_LINGER);
# - the Chinese Windows fonts are replaced by WenQuanYi Micro Hei and the user-interface
#   fonts fall back on it (wine-fonts.reg), so Chinese text does not show as boxes;
# - a 32-bit program is refused with a message: a 64-bit-only Wine would end it at once
#   with exit code 0, a silent pass.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
wine=${TIBBO_WINE:-/usr/lib/wine/wine64}
wineserver=${TIBBO_WINESERVER:-/usr/lib/wine/wineserver64}
linger=${TIBBO_WINE_LINGER:-5}

usage() {
  echo "usage: $0 program.exe [argument...] | --stop [build folder] | --wait [build folder]" \
    "| --prefix [build folder]" >&2
  exit 2
}

# The build folder: the nearest folder at or above $1 with a CMakeCache.txt.
build_folder_above() {
  local folder
  folder=$(cd "$1" && pwd)
  while [ "$folder" != / ]; do
    [ -e "$folder/CMakeCache.txt" ] && {
      echo "$folder"
      return
    }
    folder=$(dirname "$folder")
  done
  return 1
}

# The prefix of the caller's own, if any: TIBBO_WINE_SLOT when set (a test that changes the
# prefix's settings keeps them out of the others' prefixes so), else the id of the
# wine_prefixes resource ctest gave this test: ctest names each group's resource type in
# CTEST_RESOURCE_GROUP_<n> and its allocation, "id:<id>,slots:<n>", in
# CTEST_RESOURCE_GROUP_<n>_WINE_PREFIXES.
prefix_slot() {
  local group name allocation id
  if [ -n "${TIBBO_WINE_SLOT:-}" ]; then
    if [[ ! "$TIBBO_WINE_SLOT" =~ ^[a-z0-9_]+$ ]]; then
      echo "wine-run.sh: TIBBO_WINE_SLOT is '$TIBBO_WINE_SLOT', not a name of a-z, 0-9 and _" >&2
      exit 2
    fi
    echo "$TIBBO_WINE_SLOT"
    return
  fi
  for ((group = 0; group < ${CTEST_RESOURCE_GROUP_COUNT:-0}; group++)); do
    name=CTEST_RESOURCE_GROUP_$group
    [ "${!name:-}" = wine_prefixes ] || continue
    name=${name}_WINE_PREFIXES
    allocation=${!name:-}
    id=${allocation#id:}
    id=${id%%,*}
    if [[ ! "$id" =~ ^[a-z0-9_]+$ ]]; then
      echo "wine-run.sh: cannot read the wine_prefixes resource from '$allocation'" >&2
      exit 2
    fi
    echo "$id"
    return
  done
}

# use_state_folder <folder>: the prefix, the HOME and the lock live in <folder>/wine, or in
# <folder>/wine/slots/<id> for a caller with a prefix of its own. The template the
# prefixes are copied from lives in <folder>/wine/template.
use_state_folder() {
  local slot
  slot=$(prefix_slot)
  template=$1/wine/template template_lock=$1/wine/template.lock
  state=$1/wine${slot:+/slots/$slot}
  use_state "$state"
}

# use_state <state folder>: the environment that runs Wine there.
use_state() {
  state=$1
  mkdir -p "$state/home"
  export WINEPREFIX=$state/prefix WINEARCH=win64 WINELOADER=$wine WINESERVER=$wineserver
  export HOME=$state/home
  export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
  export WINEDEBUG=${WINEDEBUG:--all,err+module}
}

state_folder_for() {
  if [ -n "${TIBBO_WINE_DIR:-}" ]; then
    echo "$TIBBO_WINE_DIR"
  elif ! build_folder_above "$1"; then
    echo "no build folder (with CMakeCache.txt) above $1: set TIBBO_WINE_DIR" >&2
    exit 2
  fi
}

# Everything Wine starts for itself, with no terminal, pipe or file of the caller's open, nor
# the locks (which the wineserver and services would otherwise hold for their whole life).
detached() {
  "$@" </dev/null >>"$state/wine.log" 2>&1 8>&- 9>&-
}

# What the prefix is made from: Wine itself and the font settings. A prefix made from others
# is made again.
prefix_recipe() {
  { stat -c '%n %Y %s' "$wine" "$wineserver" && cat "$here/wine-fonts.reg"; } | sha256sum | cut -c1-16
}

# Called where errexit does not apply: each step says itself when it fails.
prepare_prefix() {
  local recipe=$1
  echo "making the Wine prefix $WINEPREFIX" >>"$state/wine.log"
  detached "$wineserver" -k || true
  detached "$wineserver" -w || true
  rm -rf "$WINEPREFIX"
  WINEDLLOVERRIDES="mscoree,mshtml=" detached "$wine" wineboot --init || {
    echo "wineboot could not make the Wine prefix $WINEPREFIX: see $state/wine.log" >&2
    exit 1
  }
  # regedit reads a .reg file with Chinese in it as UTF-16 with its byte-order mark.
  {
    printf '\xff\xfe'
    iconv -f UTF-8 -t UTF-16LE "$here/wine-fonts.reg"
  } >"$state/fonts.reg"
  local windows_path=$state/fonts.reg
  detached "$wine" regedit /S "Z:${windows_path//\//\\}" || {
    echo "regedit could not import $here/wine-fonts.reg: see $state/wine.log" >&2
    exit 1
  }
  # End the session so that the registry is written to the prefix's files.
  detached "$wine" wineboot --shutdown || true
  detached "$wineserver" -w || true
  echo "$recipe" >"$WINEPREFIX/.tibbo-prepared"
}

# copy_template <recipe>: this state's prefix made again as a copy of the template. The
# template's user folders (Documents, Desktop, ...) link into its own HOME: the copy's link
# into this state's. The copy is put in place whole, its mark last.
copy_template() {
  local recipe=$1 copy=$WINEPREFIX.copy link target
  echo "copying the Wine prefix $template/prefix" >>"$state/wine.log"
  detached "$wineserver" -k || true
  detached "$wineserver" -w || true
  rm -rf "$WINEPREFIX" "$copy"
  cp -a "$template/prefix" "$copy" || {
    echo "could not copy the Wine prefix $template/prefix to $copy" >&2
    exit 1
  }
  rm -f "$copy/.tibbo-prepared"
  while IFS= read -r -d '' link; do
    target=$(readlink "$link")
    ln -sfn "$state/home${target#"$template/home"}" "$link"
  done < <(find "$copy" -type l -lname "$template/home*" -print0)
  mv "$copy" "$WINEPREFIX"
  echo "$recipe" >"$WINEPREFIX/.tibbo-prepared"
}

# ready_prefix: this state's prefix made (from the template, which is made first if need be)
# unless it was made from the same recipe. Runs under this state's lock (descriptor 9).
ready_prefix() {
  local recipe
  recipe=$(prefix_recipe)
  [ "$(cat "$WINEPREFIX/.tibbo-prepared" 2>/dev/null)" = "$recipe" ] && return
  (
    use_state "$template"
    flock 8
    [ "$(cat "$WINEPREFIX/.tibbo-prepared" 2>/dev/null)" = "$recipe" ] || prepare_prefix "$recipe"
  ) 8>"$template_lock" || exit 1
  copy_template "$recipe"
}

[ $# -ge 1 ] || usage
if [ "$1" = --stop ]; then
  use_state_folder "$(state_folder_for "${2:-.}")"
  if [ -d "$WINEPREFIX" ]; then
    "$wineserver" -k 2>/dev/null || true
    "$wineserver" -w 2>/dev/null || true
  fi
  exit 0
fi
# A program that hands its work to another and returns at once (an uninstaller, which runs
# again from a copy in %TEMP%) is done only when that one is.
if [ "$1" = --wait ]; then
  use_state_folder "$(state_folder_for "${2:-.}")"
  if [ -d "$WINEPREFIX" ]; then
    "$wineserver" -w 2>/dev/null || true
  fi
  exit 0
fi

if [ "$1" = --prefix ]; then
  use_state_folder "$(state_folder_for "${2:-.}")"
  {
    flock 9
    ready_prefix
  } 9>"$state/lock"
  echo "$WINEPREFIX"
  exit 0
fi

program=$1
shift
[ -f "$program" ] || {
  echo "no such program: $program" >&2
  exit 127
}

# The machine field of the PE header: 8664 for x86-64.
pe_machine() {
  local offset
  [ "$(head -c2 "$1")" = MZ ] || return 0
  offset=$(od -An -tu4 -j60 -N4 "$1" | tr -d ' ')
  od -An -tx2 -j$((offset + 4)) -N2 "$1" | tr -d ' '
}
case "$program" in
  *.exe | *.EXE)
    machine=$(pe_machine "$program")
    if [ -n "$machine" ] && [ "$machine" != 8664 ]; then
      echo "$program is not a 64-bit program (PE machine $machine): this Wine runs 64-bit" \
        "programs only, and would end it silently with exit code 0" >&2
      exit 126
    fi
    ;;
esac

use_state_folder "$(state_folder_for "$(dirname "$program")")"
{
  flock 9
  ready_prefix
  # Exit code 0: no wineserver was running for this prefix, and this one is ours to boot.
  if detached "$wineserver" -p"$linger"; then
    detached "$wine" wineboot
  fi
} 9>"$state/lock"

status=0
"$wine" "$program" "$@" || status=$?
exit "$status"
