// What dressing the window costs on Windows: SkinH_AttachRes on skin 13 (the pet's), as
// written and with its colours shifted, through the engine beside this program; set beside
// its floor in the same run, the skin file read and its pictures decoded by WIC with nothing
// else. No window is dressed here: the figure is the engine's own work. Prints each
// figure's min/median/max in milliseconds over the runs.
//
//   skin_attach.exe [runs]      (build-windows/skin_attach.exe, under Wine)
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/skin_engine_setup.h"
#include "data/embedded.h"
#include "skin/skin_file.h"
#include "skin/windows/skin_pictures.h"

namespace {

using Clock = std::chrono::steady_clock;
using AttachRes = int (*)(const unsigned char*, int, const char*, int, int, int);

struct Spread {
  double min, median, max;
};

// After one run untimed: the first loads the imaging component's code.
Spread time(int runs, const std::function<void()>& once) {
  once();
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    once();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  return {ms.front(), ms[ms.size() / 2], ms.back()};
}

void print(const char* what, Spread s, Spread reference) {
  std::printf("%-40s median %7.2f ms (min %.2f, max %.2f), %.2fx the floor\n", what, s.median,
              s.min, s.max, s.median / reference.median);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
  wchar_t path[MAX_PATH];
  std::wstring folder(path, GetModuleFileNameW(nullptr, path, MAX_PATH));
  folder.resize(folder.find_last_of(L'\\'));
  HMODULE engine = LoadLibraryExW((folder + L"\\skin\\SkinH_EL.dll").c_str(), nullptr,
                                  LOAD_WITH_ALTERED_SEARCH_PATH);
  const auto attach = engine == nullptr ? nullptr
                                        : reinterpret_cast<AttachRes>(reinterpret_cast<void*>(
                                              GetProcAddress(engine, "SkinH_AttachRes")));
  if (attach == nullptr) {
    std::fprintf(stderr, "skin_attach: no skin\\SkinH_EL.dll beside the program\n");
    return 1;
  }
  const auto carried = tibbo::data::carriedSkin(tibbo::petSkinNumber);
  const std::vector<unsigned char> skin(carried.begin() + tibbo::data::carriedHeadBytes,
                                        carried.end());

  const Spread floor = time(runs, [&] {
    const auto contents = tibbo::skin::readSkinFile(skin);
    tibbo::skin::PictureDecoder decoder;
    for (const auto& picture : contents->pictures) decoder.decode(picture.png, {});
  });
  const Spread readAlone = time(runs, [&] { tibbo::skin::readSkinFile(skin); });
  const Spread decodersMade = time(runs, [&] { tibbo::skin::PictureDecoder decoder; });
  bool refused = false;
  const auto attachWith = [&](int shift) {
    return time(runs, [&] {
      if (attach(skin.data(), static_cast<int>(skin.size()), "", 3 * shift, shift, shift / 2) != 0)
        refused = true;
    });
  };
  const Spread plain = attachWith(0), shifted = attachWith(10);
  if (refused) {
    std::fprintf(stderr, "skin_attach: the engine refused skin %d\n", tibbo::petSkinNumber);
    return 1;
  }
  std::printf("skin %d, %d runs each\n", tibbo::petSkinNumber, runs);
  print("floor: read the skin, decode its pictures", floor, floor);
  print("  of which: the skin file read", readAlone, floor);
  print("  of which: COM and the imaging factory", decodersMade, floor);
  print("SkinH_AttachRes", plain, floor);
  print("SkinH_AttachRes, colours shifted", shifted, floor);
  return 0;
}
