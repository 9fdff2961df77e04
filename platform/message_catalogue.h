#pragma once
// A compiled message catalogue (msgfmt's .mo file) read where its bytes lie: the
// translation of an English text, or nothing. Every offset and length in it is checked
// against its bytes, so a damaged or hostile catalogue finds nothing rather than reading
// outside them.
#include <cstdint>
#include <string_view>

#include "common/bytes.h"

namespace tibbo::platform {

class MessageCatalogue {
 public:
  // An empty catalogue, which translates nothing.
  MessageCatalogue() = default;
  // The bytes are borrowed and must outlive the catalogue. Bytes that are not a catalogue
  // (a wrong magic number, a newer major revision, tables outside the bytes) give an empty one.
  explicit MessageCatalogue(ByteView bytes);

  bool empty() const { return count_ == 0; }
  // The translation, NUL-terminated inside the catalogue's bytes; null when the text has no
  // entry, an empty one, or one that lies outside the bytes. Only entries without a context
  // or plural match; of a plural translation, the first form.
  const char* find(std::string_view english) const;

 private:
  struct Text {
    const char* start = nullptr;
    std::size_t length = 0;
  };
  // Entry i of the table at tableOffset, if it and its closing NUL lie inside the bytes.
  bool textAt(std::uint32_t tableOffset, std::uint32_t i, Text& text) const;
  std::uint32_t number(std::size_t at) const;

  ByteView bytes_;
  bool bigEndian_ = false;
  std::uint32_t count_ = 0;
  std::uint32_t originals_ = 0;
  std::uint32_t translations_ = 0;
};

}  // namespace tibbo::platform
