// The skin engine as the program uses it: loaded from SkinH_EL.dll by name, handed skins
// it must refuse or take, on a window built like the pet's.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/pet_window_template.h"
#include "skin/skin_engine.h"
#include "skin/skin_file.h"
#include "tests/fixtures/hostile_skins.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using AttachRes = int (*)(const unsigned char*, int, const char*, int, int, int);
using SetAero = int (*)(int);

void* engine = nullptr;
AttachRes attach = nullptr;
SetAero aero = nullptr;

Bytes readSkin(int number) {
  char name[16];
  std::snprintf(name, sizeof name, "skin%02d.she", number);
  std::ifstream in(std::string(TIBBO_SKINS_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int attachSkin(const Bytes& skin, int hue = 0, int saturation = 0, int brightness = 0) {
  return attach(skin.data(), static_cast<int>(skin.size()), "", hue, saturation, brightness);
}

void settle() {
  while (gtk_events_pending()) gtk_main_iteration();
}

// The pet's window in small: a stage that paints its own edge, a label, a button.
class SkinEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_decorated(GTK_WINDOW(window_), FALSE);
    gtk_window_set_default_size(GTK_WINDOW(window_), tibbo::petWindowWidth, tibbo::petWindowHeight);
    GtkWidget* layout = gtk_layout_new(nullptr, nullptr);
    gtk_container_add(GTK_CONTAINER(window_), layout);
    stage_ = gtk_drawing_area_new();
    gtk_widget_set_size_request(stage_, tibbo::data::stagePictureWidth,
                                tibbo::data::stagePictureHeight);
    g_signal_connect(stage_, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t* cr, gpointer) {
                       cairo_set_source_rgb(cr, 0, 0, 1);
                       cairo_paint(cr);
                       return TRUE;
                     }),
                     nullptr);
    gtk_layout_put(GTK_LAYOUT(layout), stage_, 0, 0);
    label_ = gtk_label_new("Tibbo");
    gtk_layout_put(GTK_LAYOUT(layout), label_, tibbo::identificationLabelPlace.left,
                   tibbo::identificationLabelPlace.top);
    button_ = gtk_button_new_with_label(tibbo::closeButtonText);
    gtk_widget_set_size_request(button_, tibbo::closeButtonPlace.width,
                                tibbo::closeButtonPlace.height);
    gtk_layout_put(GTK_LAYOUT(layout), button_, tibbo::closeButtonPlace.left,
                   tibbo::closeButtonPlace.top);
    gtk_widget_show_all(window_);
    settle();
  }
  void TearDown() override { gtk_widget_destroy(window_); }

  std::string look() const {
    std::string all;
    for (GtkWidget* widget : {window_, label_, button_}) {
      char* text = gtk_style_context_to_string(gtk_widget_get_style_context(widget),
                                               GTK_STYLE_CONTEXT_PRINT_SHOW_STYLE);
      all += text;
      g_free(text);
    }
    return all;
  }
  GdkRGBA windowBackground() const {
    GdkRGBA* colour = nullptr;
    GtkStyleContext* style = gtk_widget_get_style_context(window_);
    gtk_style_context_get(style, gtk_style_context_get_state(style), "background-color", &colour,
                          nullptr);
    GdkRGBA copy = *colour;
    gdk_rgba_free(colour);
    return copy;
  }
  // The window drawn as GTK would put it on the screen.
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> drawn() const {
    settle();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, tibbo::petWindowWidth,
                                                          tibbo::petWindowHeight);
    cairo_t* cr = cairo_create(surface);
    gtk_widget_draw(window_, cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return {surface, cairo_surface_destroy};
  }
  static std::uint32_t pixel(cairo_surface_t* surface, int x, int y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface));
    return row[x] & 0xffffff;
  }

  GtkWidget* window_ = nullptr;
  GtkWidget* stage_ = nullptr;
  GtkWidget* label_ = nullptr;
  GtkWidget* button_ = nullptr;
};

// Runs first (the tests run in order): nothing attached yet, so the plain look is the
// theme's, and every refusal must leave it so.
TEST_F(SkinEngineTest, RefusesWhatIsNoUsableSkinAndLeavesThePlainLook) {
  const std::string plain = look();
  EXPECT_NE(0, attach(nullptr, 100, "", 0, 0, 0));
  const Bytes good = readSkin(13);
  EXPECT_NE(0, attach(good.data(), 0, "", 0, 0, 0));
  EXPECT_NE(0, attach(good.data(), -5, "", 0, 0, 0));

  std::vector<std::pair<const char*, Bytes>> bad;
  Bytes damaged = good;
  damaged[0] = 'X';
  bad.emplace_back("bad magic", damaged);
  bad.emplace_back("truncated", Bytes(good.begin(), good.begin() + good.size() / 2));
  auto skinWith = [](std::string sheet, Bytes png) {
    tibbo::skin::SkinContents contents{std::move(sheet), {{"p.png", std::move(png)}}};
    return tibbo::skin::writeSkinFile(contents, 64 * 1024);
  };
  const Bytes tinyPng = tibbo::skin::readSkinFile(good)->pictures.front().png;
  bad.emplace_back("a picture it does not hold",
                   skinWith("window { background-image: url(\"q.png\"); }", tinyPng));
  bad.emplace_back("a file outside",
                   skinWith("window { background-image: url(\"/etc/hostname\"); }", tinyPng));
  Bytes brokenPng = tinyPng;
  for (std::size_t i = 16; i < brokenPng.size(); ++i) brokenPng[i] = 0x55;  // past the signature
  bad.emplace_back("a damaged picture",
                   skinWith("window { background-image: url(\"p.png\"); }", brokenPng));
  bad.emplace_back("CSS that GTK cannot parse", skinWith("window { color: ; }}}", tinyPng));
  for (const auto& [what, skin] : bad) EXPECT_NE(0, attachSkin(skin)) << what;
  EXPECT_EQ(plain, look());
}

TEST_F(SkinEngineTest, TakesEverySkinAndShiftsItsColours) {
  for (int number = 1; number <= 33; ++number) EXPECT_EQ(0, attachSkin(readSkin(number))) << number;
  // Skin 13's panel colour, as written, then turned half way round the hue circle.
  Bytes skin = readSkin(13);
  ASSERT_EQ(0, attachSkin(skin));
  const GdkRGBA plain = windowBackground();
  EXPECT_EQ(0x40, std::lround(plain.red * 255));
  EXPECT_EQ(0x24, std::lround(plain.green * 255));
  EXPECT_EQ(0x0f, std::lround(plain.blue * 255));
  ASSERT_EQ(0, attachSkin(skin, 180, 0, 0));
  const GdkRGBA turned = windowBackground();
  EXPECT_LT(turned.red, turned.blue);
  ASSERT_EQ(0, attachSkin(skin));
}

TEST_F(SkinEngineTest, KeepsNothingOfTheCallersBytes) {
  auto skin = std::make_unique<Bytes>(readSkin(13));
  ASSERT_EQ(0, attachSkin(*skin));
  std::fill(skin->begin(), skin->end(), 0xEE);
  skin.reset();
  // The pictures are read only now, as GTK draws: they must have been copied.
  const auto surface = drawn();
  EXPECT_NE(pixel(surface.get(), 150, 546), pixel(surface.get(), 10, 500));
}

TEST_F(SkinEngineTest, PaintsTheStageEdgeInTheSkinsColours) {
  ASSERT_EQ(0, attachSkin(readSkin(13)));
  const auto surface = drawn();
  // Skin 13's dark edge above and left, light below; the stage's own blue inside.
  EXPECT_EQ(0x2a170au, pixel(surface.get(), 0, 100));
  EXPECT_EQ(0x2a170au, pixel(surface.get(), 100, 0));
  EXPECT_EQ(0xb08358u, pixel(surface.get(), 100, 479));
  EXPECT_EQ(0x0000ffu, pixel(surface.get(), 100, 100));
}

TEST_F(SkinEngineTest, GlassComesAndGoes) {
  ASSERT_EQ(0, attachSkin(readSkin(13)));
  GtkStyleContext* style = gtk_widget_get_style_context(window_);
  const auto plain = drawn();
  ASSERT_EQ(0, aero(1));
  EXPECT_TRUE(gtk_style_context_has_class(style, "skin-glass"));
  // Under this test's X server nothing composites: the glass is the frosted, opaque one.
  EXPECT_EQ(gdk_screen_is_composited(gtk_widget_get_screen(window_)),
            gtk_style_context_has_class(style, "skin-see-through"));
  const auto glass = drawn();
  EXPECT_NE(pixel(plain.get(), 150, 535), pixel(glass.get(), 150, 535));
  ASSERT_EQ(0, aero(0));
  EXPECT_FALSE(gtk_style_context_has_class(style, "skin-glass"));
  const auto again = drawn();
  EXPECT_EQ(pixel(plain.get(), 150, 535), pixel(again.get(), 150, 535));
}

// Skins a few hundred bytes long that once overflowed the stack in GTK's CSS parser or kept
// gdk-pixbuf decoding gigabytes: each is refused as damaged before either sees it, and the
// skin before it stays.
TEST_F(SkinEngineTest, RefusesSkinsBeyondTheLimitsBeforeAnyParserSeesThem) {
  ASSERT_EQ(0, attachSkin(readSkin(13)));
  const std::string dressed = look();
  for (const auto& skin : tibbo::fixtures::hostileSkins())
    EXPECT_EQ(skinUnreadable, attachSkin(skin.bytes)) << skin.what;
  EXPECT_EQ(dressed, look());
}

// What the skin fuzzer found, through the whole engine and GTK behind it, when
// TIBBO_REPLAY_SKINS names a folder of such files (scripts/run-fuzzers.sh does): whatever
// each file is, the process lives and the result is one the engine documents.
TEST_F(SkinEngineTest, ReplaysTheFuzzersSkins) {
  const char* folder = std::getenv("TIBBO_REPLAY_SKINS");
  if (folder == nullptr) GTEST_SKIP() << "TIBBO_REPLAY_SKINS names no folder";
  int replayed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const Bytes skin{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const int result = skin.empty() ? skinNoBytes : attachSkin(skin);
    EXPECT_TRUE(result == 0 || result == skinNoBytes || result == skinUnreadable ||
                result == skinRefusedByGtk)
        << entry.path() << " gave " << result;
    settle();
    ++replayed;
  }
  std::printf("replayed %d skins from %s\n", replayed, folder);
}

// Last: GTK calls into the engine for as long as the process lives (its edge painters, its
// pictures), so closing the library, as a program does when it ends, must not unmap it.
TEST_F(SkinEngineTest, StaysLoadedWhenTheProgramClosesIt) {
  ASSERT_EQ(0, attachSkin(readSkin(13)));
  ASSERT_EQ(0, dlclose(engine));
  gtk_widget_queue_draw(window_);
  const auto surface = drawn();
  EXPECT_EQ(0x2a170au, pixel(surface.get(), 0, 100));
  EXPECT_NE(nullptr, dlopen(TIBBO_SKIN_ENGINE, RTLD_NOW | RTLD_NOLOAD));
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  gdk_set_allowed_backends("x11");
  g_setenv("NO_AT_BRIDGE", "1", TRUE);
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "no X display: these tests need one (see tests/e2e/on_display.py)\n");
    return 1;
  }
  engine = dlopen(TIBBO_SKIN_ENGINE, RTLD_NOW | RTLD_LOCAL);
  if (engine == nullptr) {
    std::fprintf(stderr, "%s\n", dlerror());
    return 1;
  }
  attach = reinterpret_cast<AttachRes>(dlsym(engine, "SkinH_AttachRes"));
  aero = reinterpret_cast<SetAero>(dlsym(engine, "SkinH_SetAero"));
  // Its own functions only: nothing of the format library or the C++ runtime shows.
  if (attach == nullptr || aero == nullptr ||
      dlsym(engine, "_ZN5tibbo4skin12readSkinFileESt4spanIKhLm18446744073709551615EE") != nullptr) {
    std::fprintf(stderr, "the engine's exports are not its two functions\n");
    return 1;
  }
  return RUN_ALL_TESTS();
}
