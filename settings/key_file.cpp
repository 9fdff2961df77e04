/*
 * Reads and edits a key file (bracketed group headers, key=value lines and # comments), keeping
 * every line's own text so that writing it back leaves comments, blank lines and order as they
 * were. parse checks the whole text first, then records each line with its group and, for key
 * lines, its key; one malformed line refuses the whole text, with a problem naming that line's
 * number. value and setValue search from the last line back, so the last of duplicate keys counts.
 * value undoes escapes as it reads, while setValue writes the value as given, and text joins the
 * lines again.
 */
#include "settings/key_file.h"

#include <algorithm>
#include <cstddef>

namespace tibbo::settings {
namespace {

// Only spaces and tabs; parse strips a line's carriage return itself.
constexpr std::string_view blanks = " \t";

std::string_view trimmedStart(std::string_view text) {
  const std::size_t start = text.find_first_not_of(blanks);
  return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

std::string_view trimmedEnd(std::string_view text) {
  const std::size_t end = text.find_last_not_of(blanks);
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

bool isControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7f;
}

std::string unescaped(std::string_view value);

}  // namespace

// The lead byte sets how many continuation bytes follow, and the first continuation's range is
// narrowed to refuse overlong forms (after E0, F0), surrogates (after ED) and code points past
// U+10FFFF (after F4). Leads C0, C1 and F5 and up fall to the refusal. For example, ED A0 80 fails
// because A0 is above the high of 0x9f.
bool isUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int more = 0;
    unsigned low = 0x80, high = 0xbf;  // the range of the byte after the lead
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xc2 && lead <= 0xdf) {
      more = 1;
    } else if (lead >= 0xe0 && lead <= 0xef) {
      more = 2;
      if (lead == 0xe0) low = 0xa0;
      if (lead == 0xed) high = 0x9f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
      more = 3;
      if (lead == 0xf0) low = 0x90;
      if (lead == 0xf4) high = 0x8f;
    } else {
      return false;
    }
    // Refuses a sequence cut short: for E2 82 at the very end, size - i is 2, which is not above
    // the 2 bytes needed.
    if (text.size() - i <= static_cast<std::size_t>(more)) return false;
    for (int k = 1; k <= more; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xbf)) return false;
    }
    i += static_cast<std::size_t>(more) + 1;
  }
  return true;
}

namespace {

// Knows \s, \n, \t, \r and \\. A lone backslash at the end, or one before any other character (as
// in \x), is kept as it stands.
std::string unescaped(std::string_view value) {
  std::string plain;
  plain.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      plain += value[i];
      continue;
    }
    switch (value[++i]) {
      case 's':
        plain += ' ';
        break;
      case 'n':
        plain += '\n';
        break;
      case 't':
        plain += '\t';
        break;
      case 'r':
        plain += '\r';
        break;
      case '\\':
        plain += '\\';
        break;
      default:  // not an escape the format knows: left as it stands
        plain += '\\';
        plain += value[i];
    }
  }
  return plain;
}

}  // namespace

KeyFile KeyFile::parse(std::string_view text, std::string& problem) {
  problem.clear();
  // Checked before UTF-8 because isUtf8 takes a NUL as one more single-byte character.
  if (text.find('\0') != std::string_view::npos) {
    problem = "it holds NUL bytes";
    return {};
  }
  if (!isUtf8(text)) {
    problem = "it is not UTF-8 text";
    return {};
  }
  KeyFile file;
  std::string group;
  int number = 0;
  while (!text.empty()) {
    // A last line without a newline runs to the end of the text. A final newline leaves nothing
    // behind it, so it adds no empty line.
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // written on Windows
    const std::string_view content = trimmedEnd(trimmedStart(line));
    // The line's own text, untrimmed, is what text() writes back.
    Line kept{std::string(line), {}, {}};
    // Blank lines and comments belong to the group above them, which setValue uses to place new
    // keys.
    if (content.empty() || content.front() == '#') {
      kept.group = group;
    } else if (content.front() == '[') {
      // For "[Desktop Entry]", name is "Desktop Entry]" and the group is "Desktop Entry". The name
      // must be at least 2 long so that "[]" is refused and no group is ever empty.
      const std::string_view name = content.substr(1, content.size() - 1);
      if (content.back() != ']' || name.size() < 2 ||
          name.substr(0, name.size() - 1).find_first_of("[]") != std::string_view::npos ||
          std::any_of(name.begin(), name.end(), isControl)) {
        problem = "line " + std::to_string(number) + " is no group's name";
        return {};
      }
      group = kept.group = std::string(name.substr(0, name.size() - 1));
    } else {
      const std::size_t equals = content.find('=');
      const std::string_view key = trimmedEnd(content.substr(0, std::min(equals, content.size())));
      if (equals == std::string_view::npos || key.empty() ||
          std::any_of(key.begin(), key.end(), isControl)) {
        problem = "line " + std::to_string(number) + " is neither a group, a key nor a comment";
        return {};
      }
      if (group.empty()) {
        problem = "line " + std::to_string(number) + " has a key before any group";
        return {};
      }
      kept.group = group;
      kept.key = std::string(key);
    }
    file.lines_.push_back(std::move(kept));
  }
  return file;
}

bool KeyFile::value(std::string_view group, std::string_view key, std::string& found) const {
  for (auto line = lines_.rbegin(); line != lines_.rend(); ++line) {
    if (line->key != key || line->group != group || key.empty()) continue;
    const std::string_view text = line->text;
    // Only leading blanks are trimmed: the stored line is untrimmed, so "Exec= a b " yields "a b
    // ".
    found = unescaped(trimmedStart(text.substr(text.find('=') + 1)));
    return true;
  }
  return false;
}

void KeyFile::setValue(std::string_view group, std::string_view key, std::string_view value) {
  std::string text = std::string(key) + "=" + std::string(value);
  for (auto line = lines_.rbegin(); line != lines_.rend(); ++line) {
    if (line->key == key && line->group == group) {
      line->text = std::move(text);
      return;
    }
  }
  // After the group's last header or key, so that a comment above the next group stays there.
  for (auto line = lines_.rbegin(); line != lines_.rend(); ++line) {
    // Header lines also have an empty key, so the leading '[' tells them apart from comments and
    // blank lines.
    const bool comment = line->key.empty() && trimmedStart(line->text).substr(0, 1) != "[";
    if (line->group == group && !comment) {
      // line.base() is the position just after the found line, so the new key follows the group's
      // last header or key.
      lines_.insert(line.base(), {std::move(text), std::string(group), std::string(key)});
      return;
    }
  }
  // An absent group is appended at the end, after a blank line unless the last line is already
  // blank.
  if (!lines_.empty() && !trimmedStart(lines_.back().text).empty()) lines_.push_back({});
  lines_.push_back({"[" + std::string(group) + "]", std::string(group), {}});
  lines_.push_back({std::move(text), std::string(group), std::string(key)});
}

void KeyFile::removeValues(std::string_view group, std::string_view key) {
  // Removes every line for that key in that group, duplicates included.
  std::erase_if(lines_, [&](const Line& line) { return line.key == key && line.group == group; });
}

std::string KeyFile::text() const {
  std::string all;
  // Each line ends with a newline, so CRLF input comes back with LF only, and a text without a
  // final newline gains one.
  for (const Line& line : lines_) all.append(line.text).append("\n");
  return all;
}

}  // namespace tibbo::settings
