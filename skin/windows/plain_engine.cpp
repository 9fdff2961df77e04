// The skin engine on Windows, for now: the two calls the program binds, which dress
// nothing. The window keeps its plain look; a skin it is handed is refused as a style it
// cannot apply, and the glass is neither put up nor taken away.
#include "skin/skin_engine.h"

extern "C" {

__declspec(dllexport) int SkinH_AttachRes(const unsigned char* bytes, int length, const char*, int,
                                          int, int) {
  if (bytes == nullptr || length <= 0) return skinNoBytes;
  return skinRefusedByGtk;
}

__declspec(dllexport) int SkinH_SetAero(int) { return 0; }
}
