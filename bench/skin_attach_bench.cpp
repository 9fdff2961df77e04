// What dressing the window costs: SkinH_AttachRes on skin 13, as written and with its
// colours shifted, through the engine loaded by name. Set beside what any GTK program pays
// to theme itself this way, in the same run: the same style sheet loaded into a provider
// and the same pictures decoded, with no skin file in between. Needs a display
// (tests/e2e/on_display.py gives one):
//   tests/e2e/on_display.py build/bench/skin_attach_bench
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "skin/skin_file.h"

namespace {

using AttachRes = int (*)(const unsigned char*, int, const char*, int, int, int);
AttachRes attach = nullptr;
std::vector<unsigned char> skin;

void BM_AttachRes(benchmark::State& state) {
  const int shift = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const int result =
        attach(skin.data(), static_cast<int>(skin.size()), "", 3 * shift, shift, shift / 2);
    if (result != 0) state.SkipWithError("the engine refused skin 13");
  }
}
BENCHMARK(BM_AttachRes)->Arg(0)->Arg(10)->Unit(benchmark::kMillisecond);

// The reference: the skin's own sheet (its pictures left out) into a provider, and its
// pictures decoded, as a program with loose files would do.
void BM_PlainProviderAndPictures(benchmark::State& state) {
  const auto contents = tibbo::skin::readSkinFile(skin);
  std::string sheet = contents->styleSheet;
  for (std::size_t at; (at = sheet.find("url(")) != std::string::npos;)
    sheet.replace(at, sheet.find(')', at) - at + 1, "none");
  for (auto _ : state) {
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, sheet.data(), static_cast<gssize>(sheet.size()),
                                    nullptr);
    for (const auto& picture : contents->pictures) {
      GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
      gdk_pixbuf_loader_write(loader, picture.png.data(), picture.png.size(), nullptr);
      gdk_pixbuf_loader_close(loader, nullptr);
      g_object_unref(loader);
    }
    g_object_unref(provider);
  }
}
BENCHMARK(BM_PlainProviderAndPictures)->Unit(benchmark::kMillisecond);

// The skin file alone: the header, the LZMA stream and the container.
void BM_ReadSkinFile(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(tibbo::skin::readSkinFile(skin));
}
BENCHMARK(BM_ReadSkinFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "no display: run me under tests/e2e/on_display.py\n");
    return 1;
  }
  void* engine = dlopen(TIBBO_SKIN_ENGINE, RTLD_NOW | RTLD_LOCAL);
  attach =
      engine != nullptr ? reinterpret_cast<AttachRes>(dlsym(engine, "SkinH_AttachRes")) : nullptr;
  std::ifstream in(TIBBO_SKIN_13, std::ios::binary);
  skin.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (attach == nullptr || skin.empty()) {
    std::fprintf(stderr, "cannot load %s or read %s\n", TIBBO_SKIN_ENGINE, TIBBO_SKIN_13);
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
