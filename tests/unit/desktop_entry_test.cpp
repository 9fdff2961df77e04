/*
 * These tests check that the Exec value written for a program path is quoted and escaped so that a
 * desktop reading it gets the path back as exactly one argument. Paths the entry cannot hold
 * (empty, with a line break, tab or escape character, or invalid UTF-8) must be refused. An
 * autostart entry written for a path must be recognised both as starting a program and as the
 * pet's own, while hand-written or disabled entries are not. argumentsOf reads values
 * independently of the code under test, so a mistake in execValue cannot hide in its own reading.
 */
#include "settings/desktop_entry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tibbo::settings {
namespace {

// How a desktop reads an Exec value back into its arguments, written from the format's
// rules on its own: first the value's escapes (\s \n \t \r \\), then the quotes, inside
// which a backslash takes the next character as it is, then %% as %.
std::vector<std::string> argumentsOf(const std::string& value) {
  std::string plain;
  for (std::size_t i = 0; i < value.size(); ++i) {
    // A backslash at the very end has nothing after it and is kept as it is.
    if (value[i] == '\\' && i + 1 < value.size()) {
      const char next = value[++i];
      plain += next == 's'   ? ' '
               : next == 'n' ? '\n'
               : next == 't' ? '\t'
               : next == 'r' ? '\r'
                             : next;
    } else {
      plain += value[i];
    }
  }
  std::vector<std::string> arguments;
  std::string argument;
  // `started` lets an empty quoted pair "" count as an argument, while repeated spaces between
  // arguments add none.
  bool quoted = false, started = false;
  for (std::size_t i = 0; i < plain.size(); ++i) {
    const char c = plain[i];
    // Quote-level escapes apply only inside quotes; outside them a backslash is an ordinary
    // character.
    if (quoted && c == '\\' && i + 1 < plain.size()) {
      argument += plain[++i];
    } else if (c == '"') {
      quoted = !quoted;
      started = true;
    } else if (c == ' ' && !quoted) {
      if (started) arguments.push_back(argument);
      argument.clear();
      started = false;
    } else if (c == '%' && i + 1 < plain.size() && plain[i + 1] == '%') {
      argument += plain[++i];
      started = true;
    } else {
      argument += c;
      started = true;
    }
  }
  if (started) arguments.push_back(argument);
  return arguments;
}

// For example, a value containing \\" becomes \" after the first pass, and the second pass, inside
// quotes, turns that into a plain ".
TEST(ExecValue, QuotesAndEscapesAPathSoThatTheDesktopReadsItBackWhole) {
  const struct {
    std::string path;
    std::string value;  // as it stands in the file
  } cases[] = {
      {"/usr/games/tibbo", "/usr/games/tibbo"},
      {"/opt/my pets/tibbo", R"("/opt/my pets/tibbo")"},
      {R"(/opt/say "hi"/tibbo)", R"("/opt/say \\"hi\\"/tibbo")"},
      {R"(/opt/back\slash/tibbo)", R"("/opt/back\\\\slash/tibbo")"},
      {"/opt/$HOME/tibbo", R"("/opt/\\$HOME/tibbo")"},
      {"/opt/`id`/tibbo", R"("/opt/\\`id\\`/tibbo")"},
      {"/opt/it's/tibbo", R"("/opt/it's/tibbo")"},
      {"/opt/100%/tibbo", "/opt/100%%/tibbo"},
      {"/opt/50% off; (cheap)/tibbo", R"("/opt/50%% off; (cheap)/tibbo")"},
      {"/opt/\xd0\xba\xd0\xbe\xd1\x82/tibbo", "/opt/\xd0\xba\xd0\xbe\xd1\x82/tibbo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const std::optional<std::string> value = execValue(c.path);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, c.value);
    EXPECT_EQ(argumentsOf(*value), std::vector<std::string>{c.path});
  }
}

TEST(ExecValue, RefusesPathsTheFileCannotHold) {
  for (const std::string path : {"", "/opt/new\nline/tibbo", "/opt/tab\there", "/opt/\xff/tibbo"})
    EXPECT_FALSE(execValue(path).has_value()) << path;
  // The autostart text is refused as well when the path holds an escape character.
  EXPECT_FALSE(autostartEntryText("/opt/\x1b[31m/tibbo").has_value());
}

TEST(AutostartEntry, ItsOwnEntryStartsAndIsKnownAsTheirsOthersAreNot) {
  const std::optional<std::string> ours = autostartEntryText("/opt/my pets/tibbo");
  ASSERT_TRUE(ours.has_value());
  EXPECT_TRUE(entryStartsAProgram(*ours));
  EXPECT_TRUE(entryWrittenByThePet(*ours));

  const std::string someoneElses = "[Desktop Entry]\nType=Application\nName=Tibbo\nExec=tibbo\n";
  EXPECT_TRUE(entryStartsAProgram(someoneElses));
  EXPECT_FALSE(entryWrittenByThePet(someoneElses));
  // Hidden=true stops the entry from counting as starting a program; an entry without Exec, text
  // that is no entry, and empty text do not count either.
  EXPECT_FALSE(entryStartsAProgram(someoneElses + "Hidden=true\n")) << "turned off by the user";
  EXPECT_FALSE(entryStartsAProgram("[Desktop Entry]\nType=Application\nName=Tibbo\n"));
  EXPECT_FALSE(entryStartsAProgram("not an entry at all"));
  EXPECT_FALSE(entryStartsAProgram(""));
}

}  // namespace
}  // namespace tibbo::settings
