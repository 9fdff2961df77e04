// What the engine does to a skin's colours and style sheet before GTK sees them.
#include "skin/skin_style.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "skin/skin_limits.h"

namespace tibbo::skin {
namespace {

bool same(Rgb8 a, Rgb8 b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

TEST(SkinColourShift, ZeroChangesNothingAndEachAxisDoesItsOwnThing) {
  // An empty ColourShift leaves every colour as it was, including both ends of the range.
  for (const Rgb8 c : {Rgb8{0x40, 0x24, 0x0f}, Rgb8{1, 2, 3}, Rgb8{255, 255, 255}, Rgb8{0, 0, 0}})
    EXPECT_TRUE(same(c, shiftColour(c, {})));
  struct Case {
    Rgb8 in;
    ColourShift shift;
    Rgb8 out;
  };
  // The shift is hue in degrees, then saturation, then brightness. Saturation -100 on (200, 40,
  // 40) gives grey at (200 + 40) / 2 = 120, and brightness ±100 reaches white or black.
  const Case cases[] = {
      {{255, 0, 0}, {120, 0, 0}, {0, 255, 0}},    // a third of the way round
      {{255, 0, 0}, {-120, 0, 0}, {0, 0, 255}},   // and back the other way
      {{255, 0, 0}, {540, 0, 0}, {0, 255, 255}},  // clamped to 180
      {{200, 40, 40}, {0, -100, 0}, {120, 120, 120}},
      {{10, 120, 200}, {0, 0, 100}, {255, 255, 255}},
      {{10, 120, 200}, {0, 0, -100}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    const Rgb8 out = shiftColour(c.in, c.shift);
    EXPECT_TRUE(same(c.out, out)) << int(out.r) << "," << int(out.g) << "," << int(out.b);
  }
}

// Only panel.png resolves; any other picture name has no URL, and preparing the sheet fails.
std::optional<std::string> prepared(std::string_view sheet, ColourShift shift = {}) {
  return prepareStyleSheet(sheet, shift, [](std::string_view name) -> std::optional<std::string> {
    if (name == "panel.png") return "mem:///1/panel.png";
    return std::nullopt;
  });
}

TEST(SkinStyleSheet, ShiftsBothColourFormsAndNamesPicturesByTheirUrls) {
  const std::string sheet =
      "window { background: #ff0000 url(\"panel.png\"); color: rgba(255, 0, 0, 0.50); }\n"
      "#name-not-a-colour-ff0000 { color: rgb(0,0,255); }";
  // With no shift only formatting changes: rgb(0,0,255) gains spaces. A hex run inside a selector
  // name is left as it is, and alpha 0.50 keeps its text.
  EXPECT_EQ(
      "window { background: #ff0000 url(\"mem:///1/panel.png\"); color: rgba(255, 0, 0, 0.50); }\n"
      "#name-not-a-colour-ff0000 { color: rgb(0, 0, 255); }",
      prepared(sheet));
  // A hue shift of 120 turns red to green in both hex and rgba, and blue round to red.
  EXPECT_EQ(
      "window { background: #00ff00 url(\"mem:///1/panel.png\"); color: rgba(0, 255, 0, 0.50); }\n"
      "#name-not-a-colour-ff0000 { color: rgb(255, 0, 0); }",
      prepared(sheet, {120, 0, 0}));
}

TEST(SkinStyleSheet, RefusesASheetThatReachesOutside) {
  // Each sheet must fail: an unknown picture, a path, url written in another case and quoting, an
  // unclosed url, any @import, and an escaped function name.
  for (const char* sheet : {
           "window { background-image: url(\"other.png\"); }",
           "window { background-image: url(/etc/passwd); }",
           "window { background-image: URL('panel.png'); }",
           "window { background-image: url(\"panel.png\" }",
           "@import url(\"panel.png\");",
           "@IMPORT \"x.css\";",
           "window { background-image: \\75rl(\"/etc/passwd\"); }",
       })
    EXPECT_FALSE(prepared(sheet)) << sheet;
}

TEST(SkinStyleSheet, NestingIsCountedAsTheParserCountsIt) {
  // Builds depth openers followed by as many closers.
  const auto nested = [](std::string_view open, std::string_view close, int depth) {
    std::string sheet;
    for (int i = 0; i < depth; ++i) sheet += open;
    for (int i = 0; i < depth; ++i) sheet += close;
    return sheet;
  };
  struct Case {
    const char* what;
    std::string sheet;
    bool within;
  };
  // Braces, brackets and parentheses share one depth; comments and strings do not count, and a
  // closer never takes the depth below zero. In [a] { b: calc((f(1))); } the brackets close first,
  // and the brace plus three parentheses reach 4.
  const Case cases[] = {
      {"plain rules", "window { color: #000; }\nbutton:hover { min-width: calc(2px + 3px); }",
       true},
      {"braces at the limit", nested("{", "}", 4), true},
      {"braces past it", nested("{", "}", 5), false},
      {"brackets, braces and calls at the limit", "[a] { b: calc((f(1))); }", true},
      {"and one call more", "[a] { b: calc((f((1)))); }", false},
      {"one after another, never deep", "{}{}{}{}{}{}{}{}{}{}{}{}{}{}", true},
      {"stray closers pay nothing forward", "}}}}}}{{{{{", false},
      {"inside a comment", "/* {{{{{{{{ */ a {}", true},
      {"inside an unclosed comment", "a {} /* {{{{{{{{", true},
      {"inside strings", "a { content: \"((((((\"; b: '[[[[[[' }", true},
      {"a quote escaped inside its string", "a { content: \"\\\"((((((\"; }", true},
      {"a string ends at its line", "a { content: \"\r(((((( }", false},
      {"two hundred thousand deep", nested("calc(", ")", 200'000), false},
  };
  // Here the limit is 4; through the preparer it is deepestStyleNesting, tested at that depth and
  // one past it.
  for (const Case& c : cases) EXPECT_EQ(c.within, nestingWithin(c.sheet, 4)) << c.what;
  // The skins' own limit goes through the preparer.
  EXPECT_FALSE(prepared(nested("{", "}", deepestStyleNesting + 1)));
  EXPECT_TRUE(prepared(nested("{", "}", deepestStyleNesting)));
}

}  // namespace
}  // namespace tibbo::skin
