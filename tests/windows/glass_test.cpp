// The band's glass, painted into pictures of our own and read back pixel by pixel: over the
// system's backdrop (forced here; Windows 11 22H2 and later offer it) the glass picture keeps
// its alpha, but the label's text and the stage's sunken edge are drawn with full alpha, so
// nothing of them is a hole in the glass. Without a compositor (as under Wine) the band is
// the frosted panel, opaque throughout.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/embedded.h"
#include "skin/windows/window_dressing.h"

extern "C" int SkinH_AttachRes(const unsigned char*, int, const char*, int, int, int);

namespace tibbo::skin {
namespace {

constexpr int width = 317, height = 547, stageHeight = 480;
constexpr int labelId = 11;

// A 32-bit picture to paint into, every pixel zero (alpha 0) to begin with.
class Picture {
 public:
  Picture(int w, int h) : width_(w), height_(h) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof info.bmiHeader, w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    old_ = SelectObject(dc_, bitmap_);
  }
  ~Picture() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  std::uint32_t at(int x, int y) const {
    GdiFlush();
    return static_cast<const std::uint32_t*>(bits_)[y * width_ + x];
  }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_, height_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
  void* bits_ = nullptr;
};

int alpha(std::uint32_t pixel) { return static_cast<int>(pixel >> 24); }

LRESULT CALLBACK plainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

// The pet's window as the engine meets it: a stage, and under it the band with the label.
class Glass : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSW kind{};
    kind.lpfnWndProc = plainProcedure;
    kind.hInstance = GetModuleHandleW(nullptr);
    kind.lpszClassName = L"GlassTestWindow";
    RegisterClassW(&kind);
    kind.lpszClassName = L"GlassTestStage";
    RegisterClassW(&kind);
    window_ = CreateWindowExW(0, L"GlassTestWindow", L"glass", WS_POPUP, 0, 0, width, height,
                              nullptr, nullptr, kind.hInstance, nullptr);
    ASSERT_NE(window_, nullptr);
    stage_ = CreateWindowExW(0, L"GlassTestStage", L"", WS_CHILD | WS_VISIBLE, 0, 0, width,
                             stageHeight, window_, nullptr, kind.hInstance, nullptr);
    label_ = CreateWindowExW(0, L"STATIC", L"Tibbo, the cat", WS_CHILD | WS_VISIBLE | SS_LEFT, 0,
                             stageHeight + 8, 200, 30, window_,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(labelId)), kind.hInstance,
                             nullptr);
    SendMessageW(label_, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                 FALSE);
    const auto skin = data::carriedSkin(13);
    ASSERT_EQ(SkinH_AttachRes(skin.data() + data::carriedHeadBytes,
                              static_cast<int>(skin.size() - data::carriedHeadBytes), "", 0, 0, 0),
              0);
  }
  void TearDown() override {
    setGlassLook(false, std::nullopt);
    DestroyWindow(window_);
  }

  // The label as the engine draws it, into a picture of its size.
  void drawLabel(const Picture& into) {
    RECT box{};
    GetClientRect(label_, &box);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_STATIC;
    item.CtlID = labelId;
    item.itemAction = ODA_DRAWENTIRE;
    item.hwndItem = label_;
    item.hDC = into.dc();
    item.rcItem = box;
    SendMessageW(window_, WM_DRAWITEM, labelId, reinterpret_cast<LPARAM>(&item));
  }

  HWND window_ = nullptr, stage_ = nullptr, label_ = nullptr;
};

TEST_F(Glass, OverTheBackdropTheTextAndTheEdgesAreOpaque) {
  setGlassLook(true, GlassLook::systemBackdrop);
  Picture plain(200, 30), text(200, 30);
  SetWindowTextW(label_, L"");
  drawLabel(plain);
  SetWindowTextW(label_, L"Tibbo, the cat");
  drawLabel(text);
  int textPixels = 0, opaqueTextPixels = 0, glassPixels = 0;
  for (int y = 0; y < plain.height(); ++y)
    for (int x = 0; x < plain.width(); ++x) {
      if (alpha(plain.at(x, y)) < 255) ++glassPixels;
      if (plain.at(x, y) == text.at(x, y)) continue;
      ++textPixels;
      if (alpha(text.at(x, y)) == 255) ++opaqueTextPixels;
      ASSERT_GE(alpha(text.at(x, y)), alpha(plain.at(x, y)))
          << "the text is less opaque than the glass under it at " << x << "," << y;
    }
  EXPECT_GT(glassPixels, 0) << "the band shows no glass to see through";
  EXPECT_GT(textPixels, 20) << "no text was drawn";
  EXPECT_GT(opaqueTextPixels, textPixels / 4) << "the glyphs' strokes are not opaque";

  Picture edges(width, stageHeight);
  SendMessageW(stage_, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(edges.dc()), PRF_CLIENT);
  for (int x = 0; x < width; x += 7) {
    EXPECT_EQ(alpha(edges.at(x, 0)), 255) << "top edge at " << x;
    EXPECT_EQ(alpha(edges.at(x, stageHeight - 1)), 255) << "bottom edge at " << x;
  }
  for (int y = 0; y < stageHeight; y += 7) {
    EXPECT_EQ(alpha(edges.at(0, y)), 255) << "left edge at " << y;
    EXPECT_EQ(alpha(edges.at(width - 1, y)), 255) << "right edge at " << y;
  }
}

// Without a compositor the glass is the frosted panel: every pixel of the band opaque.
TEST_F(Glass, WithoutACompositorTheBandIsFrostedAndOpaque) {
  BOOL composites = FALSE;
  using IsEnabled = HRESULT(WINAPI*)(BOOL*);
  HMODULE dwm = LoadLibraryExW(L"dwmapi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  const auto isEnabled = dwm == nullptr ? nullptr
                                        : reinterpret_cast<IsEnabled>(reinterpret_cast<void*>(
                                              GetProcAddress(dwm, "DwmIsCompositionEnabled")));
  if (isEnabled != nullptr && SUCCEEDED(isEnabled(&composites)) && composites)
    GTEST_SKIP() << "this system composites";
  setGlassLook(true, std::nullopt);
  Picture plain(200, 30);
  SetWindowTextW(label_, L"");
  drawLabel(plain);
  for (int y = 0; y < plain.height(); ++y)
    for (int x = 0; x < plain.width(); ++x) ASSERT_EQ(alpha(plain.at(x, y)), 255) << x << "," << y;
}

}  // namespace
}  // namespace tibbo::skin
