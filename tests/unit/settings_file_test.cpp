/*
 * Tests the key-file layer and the settings read and written through it. KeyFile::parse gives a
 * file and fills a problem string, which stays empty on success. readSettings turns text into a
 * SettingsReading that holds the settings, the parsed file and a problem naming each damaged part.
 * settingsText writes settings into a reading's file, and its text is read back through
 * readSettings to check the round trip.
 */
#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <string>

#include "settings/key_file.h"

namespace tibbo::settings {
namespace {

// The box is monitor-x, monitor-y, monitor-width and monitor-height, as the [Place] case below
// spells out for the same values.
const SavedPlace aPlace{{-1700, 40}, {-1920, 0, 1920, 1080}};

// Comments, blank lines and other groups come back unchanged. A changed key loses its spaces and
// is written as key=value. A new key goes after its group's last key, before the blank line. A new
// group is appended after a blank line.
TEST(KeyFile, AChangeKeepsEverythingElseOfTheFileAsItWas) {
  const std::string text =
      "# written by hand\n"
      "[Settings]\n"
      "  sound = false\n"
      "colour=ginger\n"
      "\n"
      "# the next group's comment\n"
      "[Other]\n"
      "size=3\n";
  std::string problem;
  KeyFile file = KeyFile::parse(text, problem);
  ASSERT_EQ(problem, "");
  std::string value;
  ASSERT_TRUE(file.value("Settings", "sound", value));
  EXPECT_EQ(value, "false");
  file.setValue("Settings", "sound", "true");
  file.setValue("Settings", "keep-on-top", "true");
  file.setValue("Place", "x", "-5");
  EXPECT_EQ(file.text(),
            "# written by hand\n"
            "[Settings]\n"
            "sound=true\n"
            "colour=ginger\n"
            "keep-on-top=true\n"
            "\n"
            "# the next group's comment\n"
            "[Other]\n"
            "size=3\n"
            "\n"
            "[Place]\n"
            "x=-5\n");
}

// Problems give 1-based line numbers. An empty group name and a key with an empty name are
// refused, as are bytes that are not UTF-8.
TEST(KeyFile, TextThatIsNoKeyFileIsRefusedWithTheLineToBlame) {
  const struct {
    const char* text;
    const char* problem;
  } cases[] = {
      {"[Settings]\nsound\n", "line 2 is neither a group, a key nor a comment"},
      {"sound=true\n", "line 1 has a key before any group"},
      {"[Settings\n", "line 1 is no group's name"},
      {"[]\n", "line 1 is no group's name"},
      {"[Settings]\n=true\n", "line 2 is neither a group, a key nor a comment"},
      {"\x89PNG\r\n\x1a\n", "it is not UTF-8 text"},
  };
  for (const auto& c : cases) {
    std::string problem;
    KeyFile::parse(c.text, problem);
    EXPECT_EQ(problem, c.problem) << c.text;
  }
  std::string problem;
  // The length 23 keeps the embedded NUL and the newline after it; built from a plain const char*,
  // the string would end at the NUL.
  KeyFile::parse(std::string("[Settings]\nsound=true\0\n", 23), problem);
  EXPECT_EQ(problem, "it holds NUL bytes");
}

// A Settings reads {sound, keep-on-top, remember-place, place}, and {} holds the defaults, sound
// true and the rest off. Each bad value keeps its default while the rest are read, and the
// problems are joined by ", ". The values 1 and true are accepted; 2 and TRUE are not. CRLF
// endings are read. A whole-file refusal is wrapped as "it is not a settings file (...)". All of a
// place's bad coordinates are named in one message, and a place with any of them bad or any key
// absent is dropped.
TEST(ReadSettings, EachDamagedPartKeepsItsDefaultAndIsNamed) {
  const struct {
    const char* text;
    Settings read;
    const char* problem;
  } cases[] = {
      {"", {}, ""},
      {"# nothing yet\n", {}, ""},
      {"[Settings]\r\nsound=false\r\nkeep-on-top=1\r\nremember-place=true\r\n",
       {false, true, true, std::nullopt},
       ""},
      {"\xff\xfe[\0S\0", {}, "it is not a settings file (it is not UTF-8 text)"},
      {"<html><body>tibbo</body></html>\n",
       {},
       "it is not a settings file (line 1 is neither a group, a key nor a comment)"},
      {"[Settings]\nsound=yes please\nkeep-on-top=true\n",
       {true, true, false, std::nullopt},
       "sound is not true or false"},
      {"[Settings]\nsound=TRUE\nremember-place=2\n",
       {},
       "sound is not true or false, remember-place is not true or false"},
      {"[Place]\nx=-1700\ny=40\nmonitor-x=-1920\nmonitor-y=0\nmonitor-width=1920\n"
       "monitor-height=1080\n",
       {true, false, false, aPlace},
       ""},
      {"[Place]\nx=99999999999\ny=40\nmonitor-x=-1920\nmonitor-y=0\nmonitor-width=1920\n"
       "monitor-height=1080\n",
       {},
       "the place's x is no screen coordinate"},
      {"[Place]\nx=12.5\ny=0x10\nmonitor-x=-1920\nmonitor-y=0\nmonitor-width=0\n"
       "monitor-height=-1080\n",
       {},
       "the place's x y monitor-width monitor-height is no screen coordinate"},
      {"[Place]\nx=1048577\ny= 40\nmonitor-x=-1920\nmonitor-y=0\nmonitor-width=65537\n"
       "monitor-height=1080\n",
       {},
       "the place's x monitor-width is no screen coordinate"},
      {"[Settings]\nkeep-on-top=maybe\n[Place]\nx=10\ny=10\n",
       {},
       "keep-on-top is not true or false, the place lacks monitor-x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const SettingsReading reading = readSettings(c.text);
    EXPECT_EQ(reading.settings, c.read);
    EXPECT_EQ(reading.problem, c.problem);
  }
}

// Unknown keys, unknown groups and comments of the old file survive the rewrite, while its
// nonsense sound value is replaced. Settings written over an empty file read back as the same
// defaults.
TEST(SettingsText, WritesWhatItReadsBackAndKeepsUnknownKeys) {
  const Settings settings{false, true, true, aPlace};
  const SettingsReading old =
      readSettings("[Settings]\nsound=nonsense\nwhiskers=long\n[Later]\n# kept\nkey=value\n");
  const std::string text = settingsText(old.file, settings);
  const SettingsReading again = readSettings(text);
  EXPECT_EQ(again.problem, "");
  EXPECT_EQ(again.settings, settings);
  std::string value;
  EXPECT_TRUE(again.file.value("Settings", "whiskers", value) && value == "long");
  EXPECT_TRUE(again.file.value("Later", "key", value) && value == "value");
  EXPECT_NE(text.find("# kept\n"), std::string::npos);
  EXPECT_EQ(readSettings(settingsText({}, Settings{})).settings, Settings{});

  // What was damaged is written over, so that the next start reads the file cleanly.
  const SettingsReading damaged = readSettings("[Settings]\nsound=2\n[Place]\nx=3\ny=zero\n");
  ASSERT_NE(damaged.problem, "");
  const SettingsReading rewritten = readSettings(settingsText(damaged.file, damaged.settings));
  EXPECT_EQ(rewritten.problem, "");
  EXPECT_EQ(rewritten.settings, Settings{});
}

}  // namespace
}  // namespace tibbo::settings
