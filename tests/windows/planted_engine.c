/* A library with the skin engine's two calls, planted beside tibbo.exe where the program
   must replace it rather than load it: its calls do nothing, and on loading it leaves a mark
   file at the path in TIBBO_PLANTED_ENGINE_MARK, so that a test sees whether its code ran. */
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  (void)instance;
  (void)reserved;
  if (reason == DLL_PROCESS_ATTACH) {
    char path[1024];
    const DWORD length = GetEnvironmentVariableA("TIBBO_PLANTED_ENGINE_MARK", path, sizeof path);
    if (length > 0 && length < sizeof path) {
      const HANDLE mark = CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, NULL);
      if (mark != INVALID_HANDLE_VALUE) CloseHandle(mark);
    }
  }
  return TRUE;
}

__declspec(dllexport) int SkinH_AttachRes(const unsigned char* skin, int length,
                                          const char* password, int hue, int saturation,
                                          int brightness) {
  (void)skin, (void)length, (void)password, (void)hue, (void)saturation, (void)brightness;
  return 0;
}

__declspec(dllexport) int SkinH_SetAero(int on) {
  (void)on;
  return 0;
}
