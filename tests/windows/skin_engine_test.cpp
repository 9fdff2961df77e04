// The Windows skin engine as the program binds it: SkinH_EL.dll loaded by its full path, its
// two calls by their plain names, and its results for the skins the program carries, for no
// bytes, and for skins it cannot read or cannot apply. (How it dresses a window is seen on
// a display, in e2e/test_wine_skin.py.)
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/embedded.h"
#include "skin/skin_engine.h"
#include "skin/skin_file.h"

namespace tibbo {
namespace {

using AttachRes = int (*)(const unsigned char*, int, const char*, int, int, int);
using SetAero = int (*)(int);

class SkinEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    folder.resize(folder.find_last_of(L'\\'));
    engine_ = LoadLibraryExW((folder + L"\\SkinH_EL.dll").c_str(), nullptr,
                             LOAD_WITH_ALTERED_SEARCH_PATH);
    ASSERT_NE(engine_, nullptr) << "no SkinH_EL.dll beside the tests";
    attach_ = reinterpret_cast<AttachRes>(
        reinterpret_cast<void*>(GetProcAddress(engine_, "SkinH_AttachRes")));
    setAero_ = reinterpret_cast<SetAero>(
        reinterpret_cast<void*>(GetProcAddress(engine_, "SkinH_SetAero")));
    ASSERT_NE(attach_, nullptr);
    ASSERT_NE(setAero_, nullptr);
  }

  int attach(const std::vector<std::uint8_t>& skin, int hue = 0, int saturation = 0,
             int brightness = 0) {
    return attach_(skin.data(), static_cast<int>(skin.size()), nullptr, hue, saturation,
                   brightness);
  }

  static std::vector<std::uint8_t> carried(int number) {
    const auto bytes = data::carriedSkin(number);
    return {bytes.begin() + data::carriedHeadBytes, bytes.end()};
  }

  HMODULE engine_ = nullptr;
  AttachRes attach_ = nullptr;
  SetAero setAero_ = nullptr;
};

TEST_F(SkinEngine, TakesEveryCarriedSkinShiftedOrNotAndTheGlass) {
  for (int number = 1; number <= data::skinCount; ++number)
    EXPECT_EQ(attach(carried(number)), 0) << "skin " << number;
  EXPECT_EQ(attach(carried(13), 120, -40, 25), 0);
  EXPECT_EQ(attach(carried(13), 900, 900, -900), 0) << "shifts beyond the ranges are clamped";
  EXPECT_EQ(setAero_(1), 0);
  EXPECT_EQ(setAero_(0), 0);
  // The windows it dresses call into it for as long as they live.
  EXPECT_TRUE(FreeLibrary(engine_));
  EXPECT_NE(GetModuleHandleW(L"SkinH_EL.dll"), nullptr) << "unloaded after dressing";
}

TEST_F(SkinEngine, RefusesNoBytesDamagedSkinsAndStyleSheetsItCannotApply) {
  const unsigned char one = 0;
  EXPECT_EQ(attach_(nullptr, 100, nullptr, 0, 0, 0), skinNoBytes);
  EXPECT_EQ(attach_(&one, 0, nullptr, 0, 0, 0), skinNoBytes);
  EXPECT_EQ(attach_(&one, -5, nullptr, 0, 0, 0), skinNoBytes);

  std::vector<std::uint8_t> junk(5000, 0x5a);
  EXPECT_EQ(attach(junk), skinUnreadable);
  std::vector<std::uint8_t> cut = carried(13);
  cut.resize(cut.size() / 2);
  EXPECT_EQ(attach(cut), skinUnreadable);

  // Whole skin files around contents the engine cannot use.
  const auto skinFile = [](const skin::SkinContents& contents) {
    const std::size_t container = skin::writeContainer(contents).size();
    return skin::writeSkinFile(contents, static_cast<std::uint32_t>(2 * container + 4096));
  };
  const auto good = skin::readSkinFile(carried(13));
  ASSERT_TRUE(good);
  skin::SkinContents notPlainRules = *good;
  notPlainRules.styleSheet += "\n@media screen { button { color: #000000; } }\n";
  EXPECT_EQ(attach(skinFile(notPlainRules)), skinRefusedByGtk);
  skin::SkinContents notAPicture = *good;  // a PNG's signature, then nothing of a PNG
  for (auto& picture : notAPicture.pictures)
    if (picture.name == "button.png") {
      picture.png.resize(8);
      picture.png.resize(8 + 300, 0x5a);
    }
  EXPECT_EQ(attach(skinFile(notAPicture)), skinUnreadable);
  skin::SkinContents missingPicture = *good;
  std::erase_if(missingPicture.pictures,
                [](const skin::SkinPicture& picture) { return picture.name == "glass.png"; });
  EXPECT_EQ(attach(skinFile(missingPicture)), skinUnreadable);
}

}  // namespace
}  // namespace tibbo
