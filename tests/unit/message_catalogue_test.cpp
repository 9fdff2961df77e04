/*
 * Tests the reader of compiled message catalogues. writeCatalogue builds files in msgfmt's layout:
 * a 28-byte head, two tables of length and offset pairs, then NUL-terminated texts. The same
 * entries are read in both byte orders. Then single 32-bit fields of a good file are overwritten,
 * or the file is cut, and each damaged file must find nothing while reading only inside its bytes.
 * An unsorted catalogue may miss entries but must never give a wrong one. catalogueNameFor is
 * checked last.
 */
#include "platform/message_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/bytes.h"
#include "platform/language_names.h"

namespace tibbo::platform {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Writes value as four bytes at at, most significant byte first when bigEndian. In little-endian
// order 0x01020304 becomes 04 03 02 01. bytes must already hold at + 4 bytes.
void put32(Bytes& bytes, std::size_t at, std::uint32_t value, bool bigEndian) {
  for (int i = 0; i < 4; ++i)
    bytes[at + static_cast<std::size_t>(i)] =
        static_cast<std::uint8_t>(value >> (bigEndian ? 24 - 8 * i : 8 * i));
}

// A catalogue as msgfmt lays it out: the head, the originals' table at 28, the
// translations' table after it, then the texts, each followed by a NUL.
Bytes writeCatalogue(Entries entries, bool bigEndian = false, bool sorted = true) {
  // The reader relies on sorted originals to search. Passing sorted = false builds the
  // out-of-order file used further down.
  if (sorted) std::sort(entries.begin(), entries.end());
  const auto count = static_cast<std::uint32_t>(entries.size());
  const std::uint32_t originals = 28;
  // Each table entry is eight bytes, a length then an offset. With the six menuWords, the
  // originals' table runs from 28 to 76, the translations' table from 76 to 124, and the texts
  // begin at 124.
  const std::uint32_t translations = originals + 8 * count;
  Bytes bytes(translations + 8 * count, 0);
  put32(bytes, 0, 0x950412de, bigEndian);
  put32(bytes, 8, count, bigEndian);
  put32(bytes, 12, originals, bigEndian);
  put32(bytes, 16, translations, bigEndian);
  auto addText = [&](std::uint32_t table, std::uint32_t i, const std::string& text) {
    put32(bytes, table + 8 * i, static_cast<std::uint32_t>(text.size()), bigEndian);
    // The offset is the current size, which is where the text is appended next. The stored length
    // leaves out the trailing NUL.
    put32(bytes, table + 8 * i + 4, static_cast<std::uint32_t>(bytes.size()), bigEndian);
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(0);
  };
  for (std::uint32_t i = 0; i < count; ++i) {
    addText(originals, i, entries[i].first);
    addText(translations, i, entries[i].second);
  }
  return bytes;
}

// The empty original is the header entry. The last is a plural entry: singular and plural joined
// by a NUL in 8 bytes, with a 7-byte translation holding both forms. That is why a lookup of "Cat"
// alone must fail.
const Entries menuWords = {{"", "Content-Type: text/plain; charset=UTF-8\n"},
                           {"About Tibbo", "关于 Tibbo"},
                           {"Quit", "退出"},
                           {"Settings can't be kept in %s: %s", "无法将设置保存到 %s：%s"},
                           {"Tail", "尾巴"},
                           {std::string("Cat\0Cats", 8), std::string("猫\0猫", 7)}};

std::string found(const MessageCatalogue& catalogue, std::string_view english) {
  const char* translation = catalogue.find(english);
  return translation != nullptr ? translation : "(none)";
}

TEST(MessageCatalogue, FindsEachTranslationInEitherByteOrder) {
  for (bool bigEndian : {false, true}) {
    const Bytes bytes = writeCatalogue(menuWords, bigEndian);
    const MessageCatalogue catalogue(bytes);
    EXPECT_EQ(found(catalogue, "Quit"), "退出") << bigEndian;
    EXPECT_EQ(found(catalogue, "About Tibbo"), "关于 Tibbo");
    EXPECT_EQ(found(catalogue, "Tail"), "尾巴");
    EXPECT_EQ(found(catalogue, "Settings can't be kept in %s: %s"), "无法将设置保存到 %s：%s");
    // Not there, or not a plain entry: the header, a prefix, a plural's singular.
    for (const char* missing : {"", "Qui", "Quit ", "Sound", "Cat"})
      EXPECT_EQ(found(catalogue, missing), "(none)") << '"' << missing << '"';
  }
}

TEST(MessageCatalogue, DamagedOrHostileCataloguesFindNothingAndStayInside) {
  const Bytes good = writeCatalogue(menuWords);
  // Entry i of the originals' table is at 28 + 8 i; "Quit" sorts fourth (after "", "About
  // Tibbo" and "Cat").
  const std::size_t quitOriginal = 28 + 8 * 3;
  // The translations' table starts at 28 + 8 * 6 = 76, so Quit's translation entry is at 100.
  // quitText is the offset written for Quit's original, read back from the good file.
  const std::size_t quitTranslation = 28 + 8 * 6 + 8 * 3;
  const std::size_t quitText = littleEndian32(good, quitOriginal + 4);
  struct Case {
    const char* what;
    std::size_t at;  // where the 32-bit number goes; SIZE_MAX: cut the bytes to `value`
    std::uint32_t value;
  };
  // Originals and translations alternate in the texts. Length 5 for the 4-byte "Quit" therefore
  // ends on the first byte of its translation rather than on a NUL. Moving the translation's
  // offset to quitText + 1 likewise points its 6 bytes at a span that ends inside its own text.
  const Case cases[] = {
      {"no head", SIZE_MAX, 19},
      {"cut inside the tables", SIZE_MAX, 60},
      {"cut inside the texts", SIZE_MAX, static_cast<std::uint32_t>(quitText + 2)},
      {"another magic number", 0, 0x12345678},
      {"a newer major revision", 4, 2u << 16},
      {"more entries than bytes", 8, 0x20000000},
      {"the largest count", 8, 0xFFFFFFFF},
      {"originals' table past the end", 12, 0xFFFFFFF0},
      {"translations' table past the end", 16, static_cast<std::uint32_t>(good.size())},
      {"an original longer than the bytes", quitOriginal, 0xFFFFFFFF},
      {"an original past the end", quitOriginal + 4, 0xFFFFFFFC},
      {"an original without its NUL", quitOriginal, 5},
      {"a translation longer than the bytes", quitTranslation, 0xFFFFFFFF},
      {"a translation past the end", quitTranslation + 4, static_cast<std::uint32_t>(good.size())},
      {"an empty translation", quitTranslation, 0},
      {"a translation without its NUL", quitTranslation + 4,
       static_cast<std::uint32_t>(quitText + 1)},
  };
  for (const Case& c : cases) {
    Bytes bytes = good;
    // resize to fewer bytes keeps the old allocation, which is why the bytes are copied before
    // use.
    if (c.at == SIZE_MAX)
      bytes.resize(c.value);
    else
      put32(bytes, c.at, c.value, false);
    // Exactly the bytes given, so that a read past them shows under the sanitizers.
    const Bytes exact(bytes);
    const MessageCatalogue catalogue(exact);
    EXPECT_EQ(found(catalogue, "Quit"), "(none)") << c.what;
    found(catalogue, "Tail");  // whatever it finds, it reads inside
  }
}

// With the entries reversed and left unsorted, a lookup may miss. Any text it does return must
// equal what the sorted catalogue gives for that original.
TEST(MessageCatalogue, OutOfOrderCatalogueOnlyFailsToFind) {
  Entries reversed = menuWords;
  std::reverse(reversed.begin(), reversed.end());
  const Bytes bytes = writeCatalogue(reversed, false, false);
  const MessageCatalogue catalogue(bytes);
  for (const char* english : {"About Tibbo", "Quit", "Tail", "Nothing"}) {
    const std::string translation = found(catalogue, english);
    EXPECT_TRUE(translation == "(none)" ||
                translation == found(MessageCatalogue(writeCatalogue(menuWords)), english))
        << english;
  }
  EXPECT_TRUE(MessageCatalogue().empty());
  EXPECT_EQ(found(MessageCatalogue(), "Quit"), "(none)");
}

// The tags may use _ or - and any letter case, and an encoding or @ suffix is ignored. zh with CN,
// SG or Hans gives zh_CN. English, C and POSIX give an empty name. Other tags, bare zh and the
// empty string give none.
TEST(LanguageNames, EachNameFindsItsCatalogueOrNone) {
  struct Case {
    const char* language;
    const char* catalogue;  // "(unknown)": the next language in the list is asked
  };
  const Case cases[] = {
      {"zh_CN", "zh_CN"},
      {"zh_CN.UTF-8", "zh_CN"},
      {"zh_CN.GB2312", "zh_CN"},
      {"zh-CN", "zh_CN"},
      {"zh_SG", "zh_CN"},
      {"zh-SG", "zh_CN"},
      {"zh-Hans", "zh_CN"},
      {"zh-Hans-CN", "zh_CN"},
      {"zh-hans-sg", "zh_CN"},
      {"zh_TW", "(unknown)"},
      {"zh-HK", "(unknown)"},
      {"zh-Hant", "(unknown)"},
      {"en", ""},
      {"en_US.UTF-8", ""},
      {"en-GB", ""},
      {"en_GB@euro", ""},
      {"C", ""},
      {"C.UTF-8", ""},
      {"POSIX", ""},
      {"fr_FR", "(unknown)"},
      {"", "(unknown)"},
      {"english", "(unknown)"},
      {"zh", "(unknown)"},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> name = catalogueNameFor(c.language);
    EXPECT_EQ(name.value_or("(unknown)"), c.catalogue) << c.language;
  }
}

}  // namespace
}  // namespace tibbo::platform
