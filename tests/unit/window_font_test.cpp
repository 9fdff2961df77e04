// The window's texts in the skins' font, as Pango finds it through fontconfig: the font is
// on the machine and has a glyph for every character of the caption, the label and the button.
#include <glib.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <memory>
#include <string>
#include <vector>

#include "app/pet_window_template.h"
#include "data/window_font.h"
#include "platform/window_template.h"

namespace tibbo {
namespace {

template <typename T>
struct GObjectRelease {
  // Drops the one reference each Owned holds.
  void operator()(T* object) const { g_object_unref(object); }
};
template <typename T>
using Owned = std::unique_ptr<T, GObjectRelease<T>>;

// Frees descriptions, which are not GObjects.
struct DescriptionRelease {
  void operator()(PangoFontDescription* d) const { pango_font_description_free(d); }
};

// The caption first, then every control text that is not empty.
std::vector<std::string> windowTexts() {
  const platform::WindowTemplate& window = petWindowTemplate();
  std::vector<std::string> texts{window.caption};
  for (const platform::ControlTemplate& control : window.controls)
    if (!control.text.empty()) texts.push_back(control.text);
  return texts;
}

TEST(WindowFont, IsThereAndHasAGlyphForEveryCharacterOfTheWindowsTexts) {
  // A font map and context of their own, not the default shared ones.
  Owned<PangoFontMap> fonts(pango_cairo_font_map_new());
  Owned<PangoContext> context(pango_font_map_create_context(fonts.get()));
  std::unique_ptr<PangoFontDescription, DescriptionRelease> description(
      pango_font_description_from_string(data::windowFontFamily));
  // 9 points, in Pango units.
  pango_font_description_set_size(description.get(), 9 * PANGO_SCALE);

  // The load gives fontconfig's nearest match, so only the family check below shows that the named
  // font is installed.
  Owned<PangoFont> font(pango_font_map_load_font(fonts.get(), context.get(), description.get()));
  ASSERT_NE(font, nullptr);
  // The description of the font actually loaded, used to compare its family.
  std::unique_ptr<PangoFontDescription, DescriptionRelease> found(pango_font_describe(font.get()));
  ASSERT_STREQ(pango_font_description_get_family(found.get()), data::windowFontFamily)
      << "the font is not installed: fontconfig gave another one in its place";

  const std::vector<std::string> texts = windowTexts();
  ASSERT_GE(texts.size(), 3u) << "the caption, the label and the button";
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    // g_utf8_next_char and g_utf8_get_char assume valid UTF-8, so the text is checked before the
    // walk.
    ASSERT_TRUE(g_utf8_validate(text.c_str(), -1, nullptr));
    for (const char* c = text.c_str(); *c != '\0'; c = g_utf8_next_char(c)) {
      const gunichar character = g_utf8_get_char(c);
      if (character == '\r' || character == '\n') continue;  // line breaks, never drawn
      EXPECT_TRUE(pango_font_has_char(font.get(), character)) << "U+" << std::hex << character;
    }
    Owned<PangoLayout> layout(pango_layout_new(context.get()));
    pango_layout_set_font_description(layout.get(), description.get());
    pango_layout_set_text(layout.get(), text.c_str(), -1);
    // Also lays out the whole text in the same font and size, which must need no unknown-glyph
    // boxes.
    EXPECT_EQ(pango_layout_get_unknown_glyphs_count(layout.get()), 0);
  }
}

}  // namespace
}  // namespace tibbo
