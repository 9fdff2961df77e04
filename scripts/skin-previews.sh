#!/usr/bin/env bash
# Draws the skins on a window built like the pet's, dressed by the engine:
#   docs/skin13.png       skin 13, the one users see: the whole window plain and with the
#                         glass, and the button normal, hovered, pressed and focused
#   docs/skins-sheet.png  all thirty-three, the bottom of the window plain and with the glass
#   scripts/skin-previews.sh [output folder, docs/ if not given]
# Builds what it needs in the default build. Uses the display in DISPLAY if there is one,
# otherwise a headless X server of its own (xvfb-run) with openbox, so that the button can
# take the keyboard focus.
set -euo pipefail
cd "$(dirname "$0")/.."

draw() {
  local preview=(build/tools/skin_preview build/skin/SkinH_EL.dll
                 build/generated/stage_background.jpg)
  "${preview[@]}" "$1/skin13.png" build/skins/skin13.she
  "${preview[@]}" "$1/skins-sheet.png" --sheet build/skins/skin*.she
}

if [ "${1:-}" = --with-window-manager ]; then
  # On the headless server: openbox gives the window the focus, then the drawing.
  openbox >/dev/null 2>&1 &
  wm=$!
  trap 'kill "$wm" 2>/dev/null || true' EXIT
  sleep 0.5
  draw "$2"
  exit 0
fi
out=${1:-docs}
mkdir -p "$out"

if [ ! -f build/CMakeCache.txt ]; then cmake --preset default; fi
cmake --build build --target skin_preview skin_engine tibbo_skins artwork

if [ -n "${DISPLAY:-}" ]; then
  draw "$out"
else
  xvfb-run -a -s "-screen 0 1024x768x24" "$0" --with-window-manager "$out"
fi
echo "wrote $out/skin13.png and $out/skins-sheet.png"
