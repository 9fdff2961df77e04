/* What a screen reader is told of a window's controls, through the system's accessibility
   interface: for each child of the top-level window with the given title, a line with its
   window class and the name of its accessible object (AccessibleObjectFromWindow's
   IAccessible, get_accName), in UTF-8. The end-to-end tests run it beside tibbo.exe.
   Exit code 2 when there is no such window, 3 when the interface is not there. */
#define COBJMACROS
#include <windows.h>
/* After <windows.h>, which it needs. */
#include <oleacc.h>
#include <stdio.h>

/* IAccessible's interface id, our own copy: MinGW's oleacc import library also has a symbol
   of this name, the import's code stub, which would be passed instead of the id. */
static const IID accessibleInterface = {
    0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

static void printUtf8(const wchar_t* text, int length) {
  char bytes[1024];
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, bytes, sizeof bytes, NULL, NULL);
  fwrite(bytes, 1, (size_t)(size > 0 ? size : 0), stdout);
}

static BOOL CALLBACK printChild(HWND child, LPARAM failures) {
  wchar_t windowClass[64] = {0};
  GetClassNameW(child, windowClass, 64);
  printUtf8(windowClass, (int)wcslen(windowClass));
  fputs("\t", stdout);
  IAccessible* object = NULL;
  const HRESULT found =
      AccessibleObjectFromWindow(child, (DWORD)OBJID_CLIENT, &accessibleInterface, (void**)&object);
  if (found != S_OK) {
    printf("(no accessible object: 0x%08lx)\n", (unsigned long)found);
    ++*(int*)failures;
    return TRUE;
  }
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = NULL;
  if (IAccessible_get_accName(object, self, &name) == S_OK && name != NULL) {
    printUtf8(name, (int)SysStringLen(name));
    SysFreeString(name);
  } else {
    fputs("(no name)", stdout);
  }
  fputs("\n", stdout);
  IAccessible_Release(object);
  return TRUE;
}

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    fputs("usage: accessible_names <window title>\n", stderr);
    return 1;
  }
  HWND window = FindWindowW(NULL, argv[1]);
  if (window == NULL) return 2;
  CoInitialize(NULL);
  int failures = 0;
  EnumChildWindows(window, printChild, (LPARAM)&failures);
  fflush(stdout);
  CoUninitialize();
  return failures == 0 ? 0 : 3;
}
