#pragma once
// The windows of the engine's thread dressed in a skin: each top-level window (not a
// dialog box) paints its background from the skin, its push buttons and plain texts are
// drawn by the engine, and every other child (a drawing area, such as the stage) gets the
// skin's sunken edge painted over it. Windows made later on the thread are dressed as they
// are made.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "skin/window_look.h"
#include "skin/windows/skin_pictures.h"

namespace tibbo::skin {

struct Dressing {
  WindowLook look;                                              // colours already shifted
  std::map<std::string, std::unique_ptr<SkinBitmap>> pictures;  // every picture it names

  const SkinBitmap* picture(const std::string& name) const {
    auto found = pictures.find(name);
    return found == pictures.end() ? nullptr : found->second.get();
  }
};

// Dresses every window of this thread in `dressing` (in place of any skin before it), and
// those made after.
void dressWindows(std::shared_ptr<const Dressing> dressing);

// The glass: on, the frosted panel, or, where the system offers its backdrop material
// (Windows 11 22H2 and later), the clear glass picture blended over that backdrop, with the
// texts and edges at full alpha; off, the skin's own panel.
void setGlass(bool on);

// How the glass shows when it is on.
enum class GlassLook { frosted, systemBackdrop };
// As setGlass, with the look decided by `look` rather than by the system's answer (the
// system is still asked for its backdrop): for tests. No look: the system's answer again.
void setGlassLook(bool on, std::optional<GlassLook> look);

}  // namespace tibbo::skin
