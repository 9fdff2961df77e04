// The skin engine on Windows: the same skin files as the Linux engine's, read by the same
// reader; the style sheet is read as plain rules into a look (skin/window_look.h), and the
// engine paints the windows itself from it (window_dressing.h).
#include "skin/skin_engine.h"

#include <windows.h>

#include <memory>
#include <new>
#include <optional>
#include <span>

#include "skin/skin_file.h"
#include "skin/window_look.h"
#include "skin/windows/skin_pictures.h"
#include "skin/windows/window_dressing.h"

namespace {

using namespace tibbo::skin;

// The windows call into the engine for as long as they live, so once it has dressed one it
// stays loaded, whatever the program does with its handle.
void stayLoaded() {
  HMODULE self = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                     reinterpret_cast<LPCWSTR>(&stayLoaded), &self);
}

void shift(LookColour& colour, const ColourShift& by) { colour.rgb = shiftColour(colour.rgb, by); }

void shiftColours(WindowLook& look, const ColourShift& by) {
  if (by.none()) return;
  for (LookColour* colour :
       {&look.windowColour, &look.clearGlassColour, &look.labelText, &look.buttonText,
        &look.focusColour, &look.edgeTop, &look.edgeRight, &look.edgeBottom, &look.edgeLeft})
    shift(*colour, by);
  for (std::optional<TextShadow>* shadow : {&look.labelShadow, &look.buttonShadow})
    if (*shadow) shift((*shadow)->colour, by);
}

int attach(std::span<const std::uint8_t> bytes, const ColourShift& by) {
  // Everything is read during the call: nothing keeps a pointer into the caller's bytes.
  const std::optional<SkinContents> skin = readSkinFile(bytes);
  if (!skin) return skinUnreadable;
  std::optional<WindowLook> look = readWindowLook(skin->styleSheet);
  if (!look) return skinRefusedByGtk;
  shiftColours(*look, by);

  PictureDecoder decoder;
  if (!decoder.usable()) return skinRefusedByGtk;
  auto dressing = std::make_shared<Dressing>();
  for (const std::string* name :
       {&look->panelPicture, &look->glassPicture, &look->clearGlassPicture, &look->buttonPicture,
        &look->hoverPicture, &look->pressedPicture}) {
    if (dressing->pictures.count(*name) != 0) continue;
    const SkinPicture* found = nullptr;
    for (const SkinPicture& picture : skin->pictures)
      if (picture.name == *name) found = &picture;
    if (found == nullptr) return skinUnreadable;
    std::unique_ptr<SkinBitmap> bitmap = decoder.decode(found->png, by);
    if (!bitmap) return skinUnreadable;
    dressing->pictures.emplace(*name, std::move(bitmap));
  }
  dressing->look = std::move(*look);
  stayLoaded();
  dressWindows(std::move(dressing));
  return 0;
}

}  // namespace

extern "C" {

__declspec(dllexport) int SkinH_AttachRes(const unsigned char* bytes, int length, const char*,
                                          int hue, int saturation, int brightness) {
  if (bytes == nullptr || length <= 0) return skinNoBytes;
  try {
    return attach({bytes, static_cast<std::size_t>(length)}, {hue, saturation, brightness});
  } catch (const std::bad_alloc&) {
    return skinUnreadable;  // a skin too large for the memory left is one the engine cannot use
  }
}

__declspec(dllexport) int SkinH_SetAero(int on) {
  stayLoaded();
  setGlass(on != 0);
  return 0;
}
}
