#include "platform/message_catalogue.h"

#include <cstring>

namespace tibbo::platform {
namespace {

// The magic number as the writer's own byte order stores it; read the other way round, the
// catalogue was written on a machine of the other order.
constexpr std::uint32_t catalogueMagic = 0x950412de;
constexpr std::uint32_t swappedMagic = 0xde120495;
constexpr std::size_t headBytes = 20;  // magic, revision, count, the two tables' offsets
constexpr std::size_t entryBytes = 8;  // a text's length and offset

}  // namespace

std::uint32_t MessageCatalogue::number(std::size_t at) const {
  return bigEndian_ ? bigEndian32(bytes_, at) : littleEndian32(bytes_, at);
}

MessageCatalogue::MessageCatalogue(ByteView bytes) : bytes_(bytes) {
  if (bytes_.size() < headBytes) return;
  const std::uint32_t magic = littleEndian32(bytes_, 0);
  if (magic != catalogueMagic && magic != swappedMagic) return;
  bigEndian_ = magic == swappedMagic;
  // Minor revisions add what a reader of the major one may ignore; a new major may not.
  if (number(4) >> 16 > 1) return;
  const std::uint32_t count = number(8);
  const std::uint32_t originals = number(12);
  const std::uint32_t translations = number(16);
  const std::uint64_t tableBytes = std::uint64_t{count} * entryBytes;
  if (originals + tableBytes > bytes_.size() || translations + tableBytes > bytes_.size()) return;
  count_ = count;
  originals_ = originals;
  translations_ = translations;
}

bool MessageCatalogue::textAt(std::uint32_t tableOffset, std::uint32_t i, Text& text) const {
  const std::size_t entry = tableOffset + std::size_t{i} * entryBytes;
  const std::uint64_t length = number(entry);
  const std::uint64_t offset = number(entry + 4);
  // The text and the NUL that msgfmt writes after it.
  if (offset + length >= bytes_.size() || bytes_[offset + length] != 0) return false;
  text.start = reinterpret_cast<const char*>(bytes_.data() + offset);
  text.length = static_cast<std::size_t>(length);
  return true;
}

const char* MessageCatalogue::find(std::string_view english) const {
  // The empty text's entry is the catalogue's header, not a translation.
  if (english.empty() || english.find('\0') != std::string_view::npos) return nullptr;
  // msgfmt sorts the originals as strcmp() orders them; a catalogue out of that order only
  // fails to find.
  std::uint32_t low = 0;
  std::uint32_t high = count_;
  while (low < high) {
    const std::uint32_t middle = low + (high - low) / 2;
    Text original;
    if (!textAt(originals_, middle, original)) return nullptr;
    // Up to the first NUL, as strcmp() compares: a plural entry's original holds two texts.
    const std::string_view first(original.start, std::strlen(original.start));
    const int order = first.compare(english);
    if (order < 0) {
      low = middle + 1;
    } else if (order > 0) {
      high = middle;
    } else {
      Text translation;
      if (original.length != english.size() || !textAt(translations_, middle, translation) ||
          translation.length == 0)
        return nullptr;
      return translation.start;
    }
  }
  return nullptr;
}

}  // namespace tibbo::platform
