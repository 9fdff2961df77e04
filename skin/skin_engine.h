#pragma once
// The skin engine's two entry points, as the program binds them by name from SkinH_EL.dll.
// Both run on the GTK thread, after gtk_init, and return 0 on success.

extern "C" {

// Results other than 0.
enum SkinResult {
  skinNoBytes = 1,       // a null pointer, or a length of 0 or less
  skinUnreadable = 2,    // not a skin file, damaged, or a style sheet that reaches outside
  skinNoDisplay = 3,     // GTK has no screen to style
  skinRefusedByGtk = 4,  // GTK could not parse the style sheet
};

// Reads the skin during the call (the bytes may be freed as soon as it returns) and styles
// every window of the process with it, shifting its colours and pictures by hue (degrees),
// saturation and brightness (percent). The password is not used: our skins are not
// encrypted. A skin that cannot be used leaves every window as it was.
int SkinH_AttachRes(const unsigned char* bytes, int length, const char* password, int hue,
                    int saturation, int brightness);

// 1 (any non-zero) puts a glass panel behind the controls, clear to the desktop where the
// screen composites and has a visual with alpha, frosted over the skin elsewhere; 0 takes
// it away again.
int SkinH_SetAero(int on);
}
