// The Wine prefix the tests run in (scripts/windows/wine-run.sh) shows Chinese text: the
// Chinese Windows fonts stand for a font that has the characters, and the user-interface
// fonts, which lack them, fall back on one. Without this, a window's caption or an error
// box's "错误" shows as boxes under Wine while every check that reads texts still passes.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

const wchar_t errorText[] = L"\u9519\u8BEF";  // 错误

std::string narrow(const std::wstring& text) {
  std::string out(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1,
                                                               nullptr, 0, nullptr, nullptr)),
                  '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), static_cast<int>(out.size()),
                      nullptr, nullptr);
  out.pop_back();
  return out;
}

// A 64 by 64 white picture in a memory DC with the font `face` at 40 pixels selected.
class Canvas {
 public:
  explicit Canvas(const std::wstring& face) {
    dc_ = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = side;
    info.bmiHeader.biHeight = -side;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    SelectObject(dc_, bitmap_);
    font_ = CreateFontW(-40, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                        DEFAULT_PITCH, face.c_str());
    SelectObject(dc_, font_);
  }
  ~Canvas() {
    DeleteDC(dc_);
    DeleteObject(bitmap_);
    DeleteObject(font_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC dc() const { return dc_; }

  // The picture of one character drawn black on white, one byte a pixel (0 for white).
  std::vector<unsigned char> draw(wchar_t character) {
    std::memset(bits_, 0xFF, side * side * 4);
    SetBkMode(dc_, TRANSPARENT);
    SetTextColor(dc_, RGB(0, 0, 0));
    TextOutW(dc_, 4, 4, &character, 1);
    GdiFlush();
    std::vector<unsigned char> picture(side * side);
    const auto* pixels = static_cast<const unsigned char*>(bits_);
    for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = pixels[i * 4] == 0xFF ? 0 : 1;
    return picture;
  }

 private:
  static constexpr int side = 64;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HFONT font_ = nullptr;
  void* bits_ = nullptr;
};

TEST(ChineseText, TheChineseWindowsFontsHaveTheCharacters) {
  const wchar_t* const faces[] = {L"SimSun",
                                  L"NSimSun",
                                  L"SimHei",
                                  L"Microsoft YaHei",
                                  L"\u5B8B\u4F53" /* 宋体 */,
                                  L"\u5FAE\u8F6F\u96C5\u9ED1" /* 微软雅黑 */};
  for (const wchar_t* face : faces) {
    Canvas canvas(face);
    WORD glyphs[2] = {};
    ASSERT_EQ(GetGlyphIndicesW(canvas.dc(), errorText, 2, glyphs, GGI_MARK_NONEXISTING_GLYPHS), 2u);
    EXPECT_NE(glyphs[0], 0xFFFF) << narrow(face);
    EXPECT_NE(glyphs[1], 0xFFFF) << narrow(face);
  }
}

// Drawn in a user-interface font, the two characters of "错误" come out as two different
// pictures, not as the same missing-character box twice or as nothing.
TEST(ChineseText, TheUserInterfaceFontsFallBackOnAFontWithTheCharacters) {
  for (const wchar_t* face : {L"Tahoma", L"MS Shell Dlg", L"MS Shell Dlg 2"}) {
    Canvas canvas(face);
    const auto first = canvas.draw(errorText[0]);
    const auto second = canvas.draw(errorText[1]);
    int inked = 0;
    for (unsigned char pixel : first) inked += pixel;
    EXPECT_GT(inked, 40) << narrow(face) << ": nothing drawn";
    EXPECT_NE(first, second) << narrow(face) << ": both characters drawn alike";
  }
}

}  // namespace
