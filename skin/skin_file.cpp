/*
 * Reads and writes the skin file: a fixed header, then a raw LZMA1 stream holding a container of
 * named entries. The container is a magic and a count, then for each entry a one-byte name length,
 * the name, a little-endian 32-bit data length and the data; the first entry is the style sheet
 * and the rest are PNG pictures. readSkinFile checks the header, decompresses at most the size
 * field's number of bytes and hands them to readContainer; writeSkinFile runs writeContainer and
 * packSkinFile the other way. validContents is the rule set both directions apply.
 */
#include "skin/skin_file.h"

#include <lzma.h>

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>
#include <utility>

#include "common/bytes.h"

namespace tibbo::skin {
namespace {

constexpr std::array<std::uint8_t, 6> magicAndVersion = {'.', 'S', 'H', 'E', 0x00, 0x03};
constexpr std::array<std::uint8_t, 4> containerMagic = {'T', 'S', 'K', '1'};
constexpr std::array<std::uint8_t, 8> pngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The 4-byte size field follows the 6-byte magic, then comes the properties byte, and the
// dictionary size sits in the four bytes after that.
constexpr std::size_t sizeFieldOffset = 6;
constexpr std::size_t propertiesOffset = 10;
// The decoder's window never needs to be larger than what it may write.
constexpr std::uint32_t smallestDictionary = 4096;
// Output grows by at most this much per coder call, so a small file with a large size field gets
// memory only as fast as it really decodes.
constexpr std::size_t outputChunk = 64 * 1024;

// Names are 1 to maxNameLength bytes of ASCII letters, digits, dot, underscore and hyphen.
bool validName(std::string_view name) {
  if (name.empty() || name.size() > maxNameLength) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
  });
}

bool isPng(std::span<const std::uint8_t> data) {
  // Strictly longer than the signature: the eight signature bytes alone are refused.
  return data.size() > pngSignature.size() &&
         std::equal(pngSignature.begin(), pngSignature.end(), data.begin());
}

// Every rule the reader holds the container to, so that the writer can never make a skin
// the reader refuses.
bool validContents(const SkinContents& contents) {
  // The added one is the style sheet's entry, which counts toward maxEntries too.
  if (contents.pictures.size() + 1 > maxEntries) return false;
  for (std::size_t i = 0; i < contents.pictures.size(); ++i) {
    const SkinPicture& picture = contents.pictures[i];
    if (!validName(picture.name) || picture.name == styleSheetName || !isPng(picture.png))
      return false;
    // Duplicates are checked pair by pair against the earlier pictures, so the cost stays within
    // maxEntries squared.
    for (std::size_t j = 0; j < i; ++j)
      if (contents.pictures[j].name == picture.name) return false;
  }
  return true;
}

// Owns one lzma_stream and ends it on every return path, even when the coder could not be set up.
struct LzmaStream {
  lzma_stream stream = LZMA_STREAM_INIT;
  LzmaStream() = default;
  LzmaStream(const LzmaStream&) = delete;
  LzmaStream& operator=(const LzmaStream&) = delete;
  ~LzmaStream() { lzma_end(&stream); }
};

// The format's LZMA1 settings (its properties byte: lc 3, lp 0, pb 2) from a preset, with
// this dictionary, as the filter chain the raw coders take.
struct LzmaFilters {
  lzma_options_lzma options{};
  std::array<lzma_filter, 2> chain{};
  bool ready = false;  // false when liblzma knows no such preset

  LzmaFilters(std::uint32_t preset, std::uint32_t dictionary) {
    // lzma_lzma_preset returns true when it fails, hence the negation; only the dictionary and lc,
    // lp and pb are set over the preset's values.
    ready = !lzma_lzma_preset(&options, preset);
    options.dict_size = dictionary;
    options.lc = 3;
    options.lp = 0;
    options.pb = 2;
    chain = {lzma_filter{LZMA_FILTER_LZMA1, &options}, lzma_filter{LZMA_VLI_UNKNOWN, nullptr}};
  }
  LzmaFilters(const LzmaFilters&) = delete;  // the chain points into this very object
  LzmaFilters& operator=(const LzmaFilters&) = delete;
};

// One call of the coder, writing at the end of `out` into up to `room` new bytes; `out`
// keeps what was written.
lzma_ret codeInto(lzma_stream& stream, std::vector<std::uint8_t>& out, std::size_t room) {
  const std::size_t before = out.size();
  // Grows out by room, lets the coder write into that tail, then shrinks back to what was written:
  // room 65536 with 1000 bytes produced leaves avail_out 64536, and out grows by 1000.
  out.resize(before + room);
  stream.next_out = out.data() + before;
  stream.avail_out = room;
  // LZMA_FINISH on every call, as all the input is given at once.
  const lzma_ret result = lzma_code(&stream, LZMA_FINISH);
  out.resize(before + room - stream.avail_out);
  return result;
}

std::optional<std::vector<std::uint8_t>> decompress(std::span<const std::uint8_t> compressed,
                                                    std::size_t limit) {
  // Whatever the header says, no match reaches further back than the output's own length.
  const LzmaFilters filters(
      6, std::max<std::uint32_t>(
             smallestDictionary,
             static_cast<std::uint32_t>(std::min<std::size_t>(dictionarySize, limit))));
  LzmaStream lzma;
  if (!filters.ready || lzma_raw_decoder(&lzma.stream, filters.chain.data()) != LZMA_OK)
    return std::nullopt;

  std::vector<std::uint8_t> out;
  lzma.stream.next_in = compressed.data();
  lzma.stream.avail_in = compressed.size();
  for (;;) {
    if (out.size() == limit) {
      // Full: only the end marker may follow. One more byte of room tells the two apart.
      const lzma_ret result = codeInto(lzma.stream, out, 1);
      // The end with the extra byte still free means the stream ended exactly at the limit; a byte
      // written there means the output would run past it.
      if (result != LZMA_STREAM_END || lzma.stream.avail_out == 0) return std::nullopt;
      break;
    }
    const lzma_ret result = codeInto(lzma.stream, out, std::min(outputChunk, limit - out.size()));
    if (result == LZMA_STREAM_END) break;
    if (result != LZMA_OK) return std::nullopt;           // data, memory, or a truncated stream
    if (lzma.stream.avail_out != 0) return std::nullopt;  // no progress: nothing more to read
  }
  if (lzma.stream.avail_in != 0) return std::nullopt;  // bytes after the stream's end
  return out;
}

std::optional<SkinContents> readContainer(std::span<const std::uint8_t> bytes) {
  std::size_t at = 0;
  auto left = [&] { return bytes.size() - at; };
  // The magic and the 4-byte count must both be there before either is read.
  if (left() < containerMagic.size() + 4 ||
      !std::equal(containerMagic.begin(), containerMagic.end(), bytes.begin()))
    return std::nullopt;
  at += containerMagic.size();
  const std::uint32_t count = littleEndian32(bytes, at);
  at += 4;
  // At least the style sheet's entry; more than maxEntries is refused before any entry is read.
  if (count < 1 || count > maxEntries) return std::nullopt;

  SkinContents contents;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (left() < 1) return std::nullopt;
    const std::size_t nameLength = bytes[at++];
    // Each length is checked against what is left before it is read, so the offset never passes
    // the end.
    if (left() < nameLength + 4) return std::nullopt;
    std::string name(bytes.begin() + at, bytes.begin() + at + nameLength);
    at += nameLength;
    const std::uint32_t dataLength = littleEndian32(bytes, at);
    at += 4;
    if (left() < dataLength) return std::nullopt;
    const auto data = bytes.subspan(at, dataLength);
    at += dataLength;
    // The style sheet must be the first entry; a container whose first name differs is refused,
    // not searched.
    if (i == 0) {
      if (name != styleSheetName) return std::nullopt;
      contents.styleSheet.assign(data.begin(), data.end());
    } else {
      contents.pictures.push_back({std::move(name), {data.begin(), data.end()}});
    }
  }
  // Bytes after the last entry refuse the container, as do names or pictures validContents
  // rejects.
  if (left() != 0 || !validContents(contents)) return std::nullopt;
  return contents;
}

}  // namespace

// Style sheet first, then the pictures in order, as readContainer expects; contents the reader
// would refuse throw instead of being written.
std::vector<std::uint8_t> writeContainer(const SkinContents& contents) {
  if (!validContents(contents)) throw std::invalid_argument("skin contents the reader refuses");
  std::vector<std::uint8_t> out(containerMagic.begin(), containerMagic.end());
  appendLittleEndian32(out, static_cast<std::uint32_t>(contents.pictures.size() + 1));
  auto entry = [&](std::string_view name, std::span<const std::uint8_t> data) {
    out.push_back(static_cast<std::uint8_t>(name.size()));
    out.insert(out.end(), name.begin(), name.end());
    appendLittleEndian32(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    // Checked after each entry, so an oversized skin throws as soon as it passes the limit.
    if (out.size() > maxContainerSize)
      throw std::invalid_argument("skin larger than a reader takes");
  };
  entry(styleSheetName, {reinterpret_cast<const std::uint8_t*>(contents.styleSheet.data()),
                         contents.styleSheet.size()});
  for (const SkinPicture& picture : contents.pictures) entry(picture.name, picture.png);
  return out;
}

std::vector<std::uint8_t> writeSkinFile(const SkinContents& contents, std::uint32_t sizeField) {
  return packSkinFile(writeContainer(contents), sizeField);
}

std::vector<std::uint8_t> packSkinFile(std::span<const std::uint8_t> container,
                                       std::uint32_t sizeField) {
  // The reader decompresses up to the size field, so it must hold at least the container's length.
  if (sizeField < container.size() || sizeField > maxContainerSize)
    throw std::invalid_argument("the size field must hold the container, within the limit");

  // The header written below carries the same properties byte and dictionarySize that readSkinFile
  // requires to match.
  const LzmaFilters filters(9, dictionarySize);
  LzmaStream lzma;
  if (!filters.ready || lzma_raw_encoder(&lzma.stream, filters.chain.data()) != LZMA_OK)
    throw std::runtime_error("no LZMA encoder");

  std::vector<std::uint8_t> file(magicAndVersion.begin(), magicAndVersion.end());
  appendLittleEndian32(file, sizeField);
  file.push_back(lzmaPropertiesByte);
  appendLittleEndian32(file, dictionarySize);
  lzma.stream.next_in = container.data();
  lzma.stream.avail_in = container.size();
  for (;;) {
    // Loops until the coder reports the stream's end, so the stream is finished as decompress
    // needs it.
    const lzma_ret result = codeInto(lzma.stream, file, outputChunk);
    if (result == LZMA_STREAM_END) break;
    if (result != LZMA_OK) throw std::runtime_error("LZMA encoding failed");
  }
  // readSkinFile refuses a size field that is not above the whole file's length, so the same test
  // is made once the file is complete.
  if (sizeField <= file.size())
    throw std::invalid_argument("the size field must be larger than the file");
  return file;
}

std::optional<PictureSize> declaredPngSize(std::span<const std::uint8_t> png) {
  // The signature, then the first chunk: its length (13), "IHDR", the width and the height.
  constexpr std::size_t lengthOffset = 8, typeOffset = 12, widthOffset = 16, heightOffset = 20;
  constexpr std::array<std::uint8_t, 4> headerType = {'I', 'H', 'D', 'R'};
  // The IHDR length must read 13, and a PNG shorter than 24 bytes gives no size.
  if (png.size() < heightOffset + 4 || !isPng(png) || bigEndian32(png, lengthOffset) != 13 ||
      !std::equal(headerType.begin(), headerType.end(), png.begin() + typeOffset))
    return std::nullopt;
  return PictureSize{bigEndian32(png, widthOffset), bigEndian32(png, heightOffset)};
}

bool withinLargestPictureSide(std::span<const std::uint8_t> png) {
  const std::optional<PictureSize> size = declaredPngSize(png);
  // A PNG whose size cannot be read counts as too large.
  return size && size->width <= largestPictureSide && size->height <= largestPictureSide;
}

std::optional<SkinContents> readSkinContainer(std::span<const std::uint8_t> container) {
  // An oversized container is refused before any entry is walked.
  if (container.size() > maxContainerSize) return std::nullopt;
  return readContainer(container);
}

std::optional<SkinContents> readSkinFile(std::span<const std::uint8_t> file) {
  if (file.size() <= headerSize ||
      !std::equal(magicAndVersion.begin(), magicAndVersion.end(), file.begin()))
    return std::nullopt;
  const std::uint32_t sizeField = littleEndian32(file, sizeFieldOffset);
  // The field must exceed the compressed file's whole length: a 5000-byte file needs 5001 at
  // least.
  if (sizeField > maxContainerSize || sizeField <= file.size()) return std::nullopt;
  // Only the properties byte and dictionary size the writer uses are taken.
  if (file[propertiesOffset] != lzmaPropertiesByte ||
      littleEndian32(file, propertiesOffset + 1) != dictionarySize)
    return std::nullopt;
  std::optional<std::vector<std::uint8_t>> container =
      decompress(file.subspan(headerSize), sizeField);
  if (!container) return std::nullopt;
  return readContainer(*container);
}

}  // namespace tibbo::skin
