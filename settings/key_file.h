#pragma once
// The settings' file format: lines of "[Group]", "key=value", "# comment" and blank lines.
// A file is read into its lines and written back from them, so that groups, keys and
// comments the program does not know survive its writes.
#include <string>
#include <string_view>
#include <vector>

namespace tibbo::settings {

// Whether the bytes are UTF-8 throughout, as the file's text must be (overlong forms and
// surrogates refused too).
bool isUtf8(std::string_view text);

class KeyFile {
 public:
  // The file's text, or the empty string and a line (its number, what is wrong with it) in
  // `problem` when the text is no key file: a line that is neither of the four kinds, a
  // key before any group, bytes that are not UTF-8 or a NUL.
  static KeyFile parse(std::string_view text, std::string& problem);

  // The value of the last `key` in `group`, its escapes (\s \n \t \r \\) undone; false
  // when there is none.
  bool value(std::string_view group, std::string_view key, std::string& found) const;
  // Sets the value in place of the last such key's, or adds it at the end of the group's
  // last block, or the group at the end of the file. Values are plain numbers and words:
  // they are written as they are.
  void setValue(std::string_view group, std::string_view key, std::string_view value);
  // Removes every `key` of `group`.
  void removeValues(std::string_view group, std::string_view key);

  // The lines again, each ended by a newline.
  std::string text() const;

 private:
  struct Line {
    std::string text;  // as read, or as written by setValue
    std::string group;
    std::string key;  // empty for groups, comments and blank lines
  };
  std::vector<Line> lines_;
};

}  // namespace tibbo::settings
