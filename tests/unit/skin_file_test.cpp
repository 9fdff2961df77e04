// The skin file's reader: what it gives back for a file it wrote, and that it refuses every
// kind of damage without reading or allocating beyond what the header bounds.
#include "skin/skin_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/bytes.h"

namespace tibbo::skin {
namespace {

// An 8-byte PNG signature padded with fill up to size bytes; the writer and reader accept this as
// a picture.
Bytes png(std::uint8_t fill, std::size_t size) {
  Bytes data = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  data.resize(size, fill);
  return data;
}

// Two pictures, wood.png of 3000 bytes, then glass.png of 500 bytes last; later offsets count back
// from the end using those 500 bytes.
SkinContents sample() {
  return {"window { background: #3a2a1c; }\nbutton { background-image: url(\"wood.png\"); }\n",
          {{"wood.png", png(7, 3000)}, {"glass.png", png(9, 500)}}};
}

// A limit of 65,536 bytes, room enough for the sample's container.
constexpr std::uint32_t roomy = 64 * 1024;

TEST(SkinFile, ReadsBackWhatItWrote) {
  const SkinContents contents = sample();
  const Bytes file = writeSkinFile(contents, roomy);
  // The header as pinned here: six bytes of magic and version, a 32-bit little-endian size at 6,
  // one byte at 10, four bytes at 11 to 14, then the stream from 15.
  const std::uint8_t header[] = {'.', 'S', 'H', 'E', 0x00, 0x03};
  ASSERT_EQ(0, std::memcmp(file.data(), header, sizeof header));
  EXPECT_EQ(0x5D, file[10]);
  EXPECT_EQ(Bytes({0x00, 0x00, 0x80, 0x00}), Bytes(file.begin() + 11, file.begin() + 15));
  // Reading must return the style sheet and the pictures in the order they were written.
  const auto read = readSkinFile(file);
  ASSERT_TRUE(read);
  EXPECT_EQ(contents.styleSheet, read->styleSheet);
  ASSERT_EQ(2u, read->pictures.size());
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(contents.pictures[i].name, read->pictures[i].name);
    EXPECT_EQ(contents.pictures[i].png, read->pictures[i].png);
  }
}

TEST(SkinFile, WriterRefusesWhatTheReaderWouldRefuse) {
  const SkinContents contents = sample();
  const std::size_t containerSize = writeContainer(contents).size();
  // A limit one byte below the container's real size must be refused, and so must one above
  // maxContainerSize.
  EXPECT_THROW(writeSkinFile(contents, static_cast<std::uint32_t>(containerSize - 1)),
               std::invalid_argument);
  EXPECT_THROW(writeSkinFile(contents, maxContainerSize + 1), std::invalid_argument);
  // Duplicate picture names and a picture without the PNG signature are refused before anything is
  // written.
  SkinContents twice = contents;
  twice.pictures.push_back(twice.pictures[0]);
  EXPECT_THROW(writeSkinFile(twice, roomy), std::invalid_argument);
  SkinContents notPng = contents;
  notPng.pictures[0].png = Bytes(100, 1);
  EXPECT_THROW(writeSkinFile(notPng, roomy), std::invalid_argument);
}

TEST(SkinFile, RefusesADamagedHeaderOrStream) {
  const Bytes good = writeSkinFile(sample(), roomy);
  struct Case {
    const char* what;
    Bytes file;
  };
  std::vector<Case> cases;
  // Each damage changes one byte of a good file; the labels name the header fields being targeted.
  auto damaged = [&](const char* what, std::size_t at, std::uint8_t value) {
    Bytes file = good;
    file[at] = value;
    cases.push_back({what, file});
  };
  damaged("magic", 1, 's');
  damaged("version's first byte", 4, 0x01);
  damaged("version's second byte", 5, 0x02);
  damaged("properties", 10, 0x5E);
  damaged("dictionary size", 13, 0x40);
  damaged("the stream's first byte (always 0)", 15, 0xFF);
  {
    Bytes file = good;
    // Four wrong size values are stored in turn on the same copy. Each push_back copies the file,
    // so every case keeps its own value.
    storeLittleEndian32(file, 6, static_cast<std::uint32_t>(maxContainerSize + 1));
    cases.push_back({"size field over the limit", file});
    storeLittleEndian32(file, 6, 0xFFFFFFFF);
    cases.push_back({"size field at its largest", file});
    storeLittleEndian32(file, 6, static_cast<std::uint32_t>(good.size()));
    cases.push_back({"size field not larger than the file", file});
    storeLittleEndian32(file, 6, static_cast<std::uint32_t>(writeContainer(sample()).size() - 1));
    cases.push_back({"size field smaller than the container", file});
  }
  // Cut at 0, inside the header, exactly where the stream starts, one byte into it, and further
  // in, down to one byte short.
  for (const std::size_t kept : {0ul, 6ul, 15ul, 16ul, 40ul, good.size() / 2, good.size() - 1})
    cases.push_back({"truncated", Bytes(good.begin(), good.begin() + kept)});
  {
    Bytes file = good;
    file.push_back(0);
    cases.push_back({"a byte after the stream's end", file});
    file = good;
    // Every seventh byte from 20 is flipped, corrupting the stream while the header stays sound.
    for (std::size_t i = 20; i < file.size(); i += 7) file[i] ^= 0x5A;
    cases.push_back({"garbage in the stream", file});
    // A sound 15-byte header is followed by zeros up to the good file's length.
    file = Bytes(good.begin(), good.begin() + 15);
    file.resize(good.size(), 0x00);
    cases.push_back({"a stream of zeros", file});
  }
  for (const Case& c : cases) EXPECT_FALSE(readSkinFile(c.file)) << c.what;
}

// Each container fault, packed in a sound header and stream.
TEST(SkinFile, RefusesAMalformedContainer) {
  const Bytes good = writeContainer(sample());
  // Wrapping each container through packSkinFile keeps header and stream sound, so only the
  // container can be at fault; the unedited one must pass.
  ASSERT_TRUE(readSkinFile(packSkinFile(good, roomy)));
  struct Case {
    const char* what;
    Bytes container;
  };
  std::vector<Case> cases;
  auto edited = [&](const char* what, std::size_t at, std::vector<std::uint8_t> bytes) {
    Bytes container = good;
    std::copy(bytes.begin(), bytes.end(), container.begin() + at);
    cases.push_back({what, container});
  };
  // The layout: "TSK1", count at 4, then the first entry's name length at 8, name at 9.
  edited("magic", 0, {'T', 'S', 'K', '2'});
  edited("no entries", 4, {0, 0, 0, 0});
  // The sample holds three entries, the style sheet and two pictures, so both 4 and 2 disagree
  // with the data.
  edited("more entries than are there", 4, {4, 0, 0, 0});
  edited("fewer entries than are there", 4, {2, 0, 0, 0});
  edited("a count over the limit", 4, {65, 0, 0, 0});
  edited("a name length of 0", 8, {0});
  edited("a name running past the end", 8, {0xFF});
  edited("the style sheet not first", 9, {'s', 't', 'y', 'l', 'x'});
  // The first name fills bytes 9 to 17, so its 32-bit data length starts at 18; 0x7FFFFFFF runs
  // far past the end.
  edited("a data length running past the end", 18, {0xFF, 0xFF, 0xFF, 0x7F});
  Bytes picture = good;
  // glass.png comes last: its 500 data bytes end the container, after a 4-byte length and, before
  // that, its 9-byte name. This index is the name's first byte.
  const std::size_t pictureName = good.size() - 500 - 4 - 9;  // "glass.png", the last
  picture[pictureName] = '/';
  cases.push_back({"a name with a slash", picture});
  picture = good;
  // This is the first byte of glass.png's data, where its PNG signature begins.
  picture[good.size() - 500] = 'p';
  cases.push_back({"a picture that is no PNG", picture});
  cases.push_back({"cut in the last entry", Bytes(good.begin(), good.end() - 1)});
  Bytes longer = good;
  longer.push_back(0);
  cases.push_back({"a byte after the last entry", longer});
  cases.push_back({"only a magic", Bytes(good.begin(), good.begin() + 4)});
  for (const Case& c : cases) {
    EXPECT_FALSE(readSkinFile(packSkinFile(c.container, roomy))) << c.what;
  }
}

// Bytes 16 to 19 and 20 to 23 hold the big-endian width and height, each 0x00001000 = 4096, the
// largest side still accepted.
TEST(SkinFile, ReadsAPicturesDeclaredSizeWithoutDecodingIt) {
  // The signature, the header chunk's length and type, then its width and height.
  // clang-format off
  Bytes header = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                  0, 0, 0, 13, 'I', 'H', 'D', 'R',
                  0, 0, 0x10, 0,  0, 0, 0x10, 0,  8, 6, 0, 0, 0};
  // clang-format on
  const auto size = declaredPngSize(header);
  ASSERT_TRUE(size);
  EXPECT_EQ(4096u, size->width);
  EXPECT_EQ(4096u, size->height);
  EXPECT_TRUE(withinLargestPictureSide(header));

  struct Case {
    const char* what;
    std::size_t at;
    std::uint8_t value;
  };
  for (const Case& c :
       {Case{"one pixel wider than the limit", 19, 1}, Case{"one pixel taller", 23, 1},
        Case{"a height past two billion", 20, 0x80}}) {
    Bytes edited = header;
    edited[c.at] = c.value;
    EXPECT_TRUE(declaredPngSize(edited)) << c.what;
    EXPECT_FALSE(withinLargestPictureSide(edited)) << c.what;
  }
  // These break the structure itself, so no size is read at all.
  for (const Case& c : {Case{"no PNG signature", 1, 'J'}, Case{"another chunk first", 12, 'i'},
                        Case{"a header chunk of another length", 11, 14}}) {
    Bytes edited = header;
    edited[c.at] = c.value;
    EXPECT_FALSE(declaredPngSize(edited)) << c.what;
    EXPECT_FALSE(withinLargestPictureSide(edited)) << c.what;
  }
  // 23 bytes stop one short of the height's last byte.
  EXPECT_FALSE(declaredPngSize(Bytes(header.begin(), header.begin() + 23))) << "cut short";
}

}  // namespace
}  // namespace tibbo::skin
