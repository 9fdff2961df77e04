// The style sheet as an engine that paints the window itself reads it: every skin art/
// wrote gives a whole look whose pictures are in the skin, and what is not plain rules is
// refused rather than half read.
#include "skin/window_look.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "skin/skin_file.h"

namespace tibbo::skin {
namespace {

// Reads skin<number>.she, with the number as two digits: 7 gives skin07.she.
std::optional<SkinContents> readSkin(int number) {
  char name[16];
  std::snprintf(name, sizeof name, "skin%02d.she", number);
  std::ifstream in(std::string(TIBBO_SKINS_DIR) + "/" + name, std::ios::binary);
  const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in),
                                       std::istreambuf_iterator<char>()};
  return readSkinFile(file);
}

// An exact comparison, alpha included.
bool sameColour(const LookColour& a, const LookColour& b) {
  return a.rgb.r == b.rgb.r && a.rgb.g == b.rgb.g && a.rgb.b == b.rgb.b && a.alpha == b.alpha;
}

TEST(WindowLook, EverySkinGivesAWholeLookFromItsOwnPictures) {
  std::set<std::string> panels;
  for (int number = 1; number <= 33; ++number) {
    SCOPED_TRACE(number);
    const auto skin = readSkin(number);
    ASSERT_TRUE(skin);
    const auto look = readWindowLook(skin->styleSheet);
    // The style sheet comes out of the skin file itself.
    ASSERT_TRUE(look);
    std::set<std::string> names;
    for (const auto& picture : skin->pictures) names.insert(picture.name);
    // Each of the six pictures a look names must be a picture of the same skin.
    for (const std::string* picture :
         {&look->panelPicture, &look->glassPicture, &look->clearGlassPicture, &look->buttonPicture,
          &look->hoverPicture, &look->pressedPicture})
      EXPECT_TRUE(names.count(*picture)) << *picture;
    // The pictures differ by state and the glass differs from the bare panel.
    EXPECT_NE(look->buttonPicture, look->hoverPicture);
    EXPECT_NE(look->buttonPicture, look->pressedPicture);
    EXPECT_NE(look->panelPicture, look->glassPicture);
    // Under the clear glass the window itself is see-through.
    EXPECT_EQ(look->clearGlassColour.alpha, 0.0);
    // The edge is sunken: the same dark colour above and left, light below and right.
    EXPECT_TRUE(sameColour(look->edgeTop, look->edgeLeft));
    EXPECT_TRUE(sameColour(look->edgeBottom, look->edgeRight));
    EXPECT_FALSE(sameColour(look->edgeTop, look->edgeBottom));
    EXPECT_TRUE(look->labelShadow && look->buttonShadow);
    EXPECT_GT(look->labelPaddingLeft, 0);
    EXPECT_GT(look->buttonPaddingBottom, 0) << "the picture's shadow is below the text";
    EXPECT_GT(look->pressedPaddingTop, look->buttonPaddingTop) << "pressed text drops";
    EXPECT_GT(look->focusInset, 0);
    EXPECT_LT(look->focusColour.alpha, 1.0);
    // Builds a key from the panel picture and the window colour's three channels as decimals, to
    // count looks that differ.
    panels.insert(look->panelPicture + std::to_string(look->windowColour.rgb.r) +
                  std::to_string(look->windowColour.rgb.g) +
                  std::to_string(look->windowColour.rgb.b));
  }
  // There must be more than 20 distinct keys over the 33 skins.
  EXPECT_GT(panels.size(), 20u) << "the skins' window colours differ";
}

TEST(WindowLook, ColoursAreReadOnlyInTheTwoFormsTheSkinsWrite) {
  struct Case {
    const char* text;
    bool readable;
    int r = 0, g = 0, b = 0;
    double alpha = 0;
  };
  // Readable forms are # with exactly six hex digits in either case, giving alpha 1, or rgba with
  // three whole numbers from 0 to 255 and an alpha from 0 to 1. Spaces are allowed around and
  // between the values, and so is a leading dot; rgb, colour names and anything else are refused.
  const Case cases[] = {
      {"#1a2B3c", true, 0x1a, 0x2b, 0x3c, 1.0},
      {" rgba(255, 0, 10, 0.55) ", true, 255, 0, 10, 0.55},
      {"rgba(1,2,3,1)", true, 1, 2, 3, 1.0},
      {"rgba(1, 2, 3, .5)", true, 1, 2, 3, 0.5},
      {"#12345", false},
      {"#1234567", false},
      {"#12345g", false},
      {"red", false},
      {"rgb(1, 2, 3)", false},
      {"rgba(256, 0, 0, 1)", false},
      {"rgba(-1, 0, 0, 1)", false},
      {"rgba(1, 2, 3)", false},
      {"rgba(1, 2, 3, 1.5)", false},
      {"rgba(1, 2, 3, 0.5.5)", false},
      {"rgba(1, 2, 3, 0.5", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto colour = readLookColour(c.text);
    // Readable and unreadable cases must match before the channels are compared.
    ASSERT_EQ(c.readable, colour.has_value());
    if (!colour) continue;
    EXPECT_EQ(c.r, colour->rgb.r);
    EXPECT_EQ(c.g, colour->rgb.g);
    EXPECT_EQ(c.b, colour->rgb.b);
    EXPECT_DOUBLE_EQ(c.alpha, colour->alpha);
  }
}

TEST(WindowLook, ASheetThatIsNotPlainWholeRulesIsRefused) {
  // A sheet with one rule for each part the look needs: window, label, button and edge.
  const std::string whole =
      "window:not(.dialog):not(.popup) { background-color: #102030; "
      "background-image: url(\"p.png\"); }\n"
      "label { color: #ffffff; }\n"
      "button { color: #000000; background-image: url(\"b.png\"); }\n"
      ".skin-sunken-edge { border-color: #000000 #ffffff; }\n";
  ASSERT_TRUE(readWindowLook(whole));
  // Read again to check the defaults for what the sheet leaves out.
  const auto sparse = readWindowLook(whole);
  EXPECT_EQ("b.png", sparse->hoverPicture) << "a state without a picture keeps the button's";
  EXPECT_EQ("p.png", sparse->clearGlassPicture) << "no glass keeps the panel";
  // Without glass, the clear glass takes the window colour.
  EXPECT_TRUE(sameColour(sparse->clearGlassColour, sparse->windowColour));
  EXPECT_TRUE(sameColour(sparse->edgeTop, sparse->edgeBottom));  // two values: top and bottom
  // The second border value is for left and right, so the right edge is #ffffff.
  EXPECT_EQ(255, sparse->edgeRight.rgb.r);

  // Each refused sheet is the whole one plus one thing the reader refuses: an unclosed comment or
  // rule, a nested block, an at-rule, stray words, a declaration without a value, an unreadable
  // colour, a url without quotes, or five border values. The last sheet has only a label.
  const std::string refused[] = {
      whole + "/* an unclosed comment",
      whole + "button { color: #000000;",
      whole + "button { a { color: red; } }",
      whole + "@media screen { }",
      whole + "trailing words",
      whole + "button { color }",
      whole + "label { color: blue; }",  // present but unreadable
      whole + "button { background-image: url(p.png); }",
      whole + ".skin-sunken-edge { border-color: #000000 #ffffff #000000 #ffffff #000000; }",
      "label { color: #ffffff; }",  // no window, no button, no edge
  };
  // A refused sheet gives no look at all, not even the rules read before the trouble.
  for (const std::string& sheet : refused) EXPECT_FALSE(readWindowLook(sheet)) << sheet;
}

}  // namespace
}  // namespace tibbo::skin
