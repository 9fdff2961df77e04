/* What the end-to-end tests read of tibbo.exe's windows that the X server does not show,
   in UTF-8 lines: for the top-level window with the given title "pet\t<1 when kept on top,
   else 0>"; for each visible popup menu (the system's class #32768) "menu\t<left> <top>
   <right> <bottom>"; for each visible dialog the pet window owns "dialog\t<title>", then
   "text\t<text>" for each of its controls. Exit code 2 when there is no such window. */
#include <windows.h>
#include <stdio.h>

static HWND pet;

static void printUtf8(const wchar_t* text) {
  char bytes[1024];
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes, sizeof bytes, NULL, NULL);
  if (size > 1) fwrite(bytes, 1, (size_t)(size - 1), stdout);
}

static BOOL CALLBACK printControl(HWND control, LPARAM unused) {
  wchar_t text[512] = {0};
  (void)unused;
  GetWindowTextW(control, text, 512);
  fputs("text\t", stdout);
  printUtf8(text);
  fputs("\n", stdout);
  return TRUE;
}

static BOOL CALLBACK printWindow(HWND window, LPARAM unused) {
  wchar_t windowClass[64] = {0};
  (void)unused;
  if (!IsWindowVisible(window)) return TRUE;
  GetClassNameW(window, windowClass, 64);
  if (lstrcmpW(windowClass, L"#32768") == 0) {
    RECT place;
    GetWindowRect(window, &place);
    printf("menu\t%ld %ld %ld %ld\n", place.left, place.top, place.right, place.bottom);
  } else if (lstrcmpW(windowClass, L"#32770") == 0 && GetWindow(window, GW_OWNER) == pet) {
    wchar_t title[256] = {0};
    GetWindowTextW(window, title, 256);
    fputs("dialog\t", stdout);
    printUtf8(title);
    fputs("\n", stdout);
    EnumChildWindows(window, printControl, 0);
  }
  return TRUE;
}

int wmain(int count, wchar_t** arguments) {
  if (count < 2) return 1;
  pet = FindWindowW(NULL, arguments[1]);
  if (pet == NULL) return 2;
  printf("pet\t%d\n", (GetWindowLongW(pet, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0 ? 1 : 0);
  EnumWindows(printWindow, 0);
  return 0;
}
