/*
 * Checks the settings store against a real settings.ini in a temporary folder: what it reads, when
 * it writes, and what it reports through the callback given at construction. Each test opens the
 * store through Opened, which gathers the reported lines, then drives it with the setters. It then
 * reads the file back or reopens it in a second Opened. A missing or damaged source must give
 * defaults and at most one line, and leave the disk as it was; settings that cannot be written are
 * held for the run.
 */
#include "platform/settings_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "common/bytes.h"
#include "platform/files.h"
#ifdef _WIN32
#include "tests/windows/temp_folder.h"
#else
#include "tests/fakes/temp_folder.h"
#endif

namespace tibbo::platform {
namespace {

namespace fs = std::filesystem;
using settings::SavedPlace;
using settings::Settings;
using testing::TempFolder;
using testing::writeFile;

// Both helpers copy one char per byte, so the tests can write and compare file contents as plain
// strings.
Bytes bytesOf(const std::string& text) { return {text.begin(), text.end()}; }
std::string textOf(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

// The store with the lines it said kept for the test.
struct Opened {
  // This member must stay declared before store: members are built in declaration order, and the
  // store already reports a damaged file from inside its constructor.
  std::vector<std::string> lines;
  SettingsStore store;
  // The callback captures this, so an Opened is only ever used where it was built or as a
  // temporary.
  explicit Opened(const std::string& path)
      : store(path, [this](const std::string& line) { lines.push_back(line); }) {}
};

// aPlaceText holds the same place in the file's form: the window's x and y, then the monitor's
// rectangle. So reading aPlaceText must give aPlace.
const SavedPlace aPlace{{200, 100}, {0, 0, 1920, 1080}};
const std::string aPlaceText =
    "[Place]\nx=200\ny=100\nmonitor-x=0\nmonitor-y=0\nmonitor-width=1920\nmonitor-height=1080\n";

// What stands where the settings file should be, made in the test's folder.
enum class Made { nothing, text, folder, sparseGigabyte };

// Each case gives a fresh folder whatever Made names at settings.ini, opens the store and checks
// its settings and reported lines, then ends a drag. The folder and the file must come out exactly
// as they went in.
TEST(SettingsStore, ADamagedFileGivesTheDefaultsForWhatIsDamagedOneLineAndStaysAsItWas) {
  const struct {
    const char* what;
    Made made;
    std::string text;
    Settings read;
    const char* said;  // in the one line said, or nullptr for no line
  } cases[] = {
      {"missing", Made::nothing, "", {}, nullptr},
      {"empty", Made::text, "", {}, nullptr},
      {"sound",
       Made::text,
       "[Settings]\nsound=false\n",
       {false, false, false, std::nullopt},
       nullptr},
      {"a place", Made::text, aPlaceText, {true, false, false, aPlace}, nullptr},
      {"not a key file",
       Made::text,
       "\x89PNG\r\n\x1a\n",
       {},
       "is damaged (it is not a settings file (it is not UTF-8 text))"},
      {"wrong types",
       Made::text,
       "[Settings]\nsound=loud\nkeep-on-top=true\n",
       {true, true, false, std::nullopt},
       "is damaged (sound is not true or false)"},
      {"absurd numbers",
       Made::text,
       "[Settings]\nkeep-on-top=true\n[Place]\nx=-99999999\ny=0\nmonitor-x=0\nmonitor-y=0\n"
       "monitor-width=1920\nmonitor-height=1080\n",
       {true, true, false, std::nullopt},
       "is damaged (the place's x is no screen coordinate)"},
      {"a folder", Made::folder, "", {}, "(it is a folder); the defaults are used."},
      {"1 GB", Made::sparseGigabyte, "", {}, "(it is larger than allowed); the defaults are used."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const std::string path = folder / "settings.ini";
    if (c.made == Made::text) {
      ASSERT_TRUE(writeFile(path, bytesOf(c.text)));
    } else if (c.made == Made::folder) {
      fs::create_directory(path);
    } else if (c.made == Made::sparseGigabyte) {
      // The file starts as a sound file and is stretched to 1 << 30 = 1,073,741,824 bytes, so only
      // its size can make the store refuse it.
      ASSERT_TRUE(writeFile(path, bytesOf("[Settings]\nsound=false\n")));
      fs::resize_file(path, std::uintmax_t{1} << 30);  // a hole, read as NULs
    }
    // These names are taken after the setup, so the comparison after the drag catches any file the
    // store adds beside settings.ini.
    const auto before = folder.names();

    Opened opened(path);
    EXPECT_EQ(opened.store.settings(), c.read);
    if (c.said == nullptr) {
      EXPECT_EQ(opened.lines, std::vector<std::string>{});
    } else {
      // A damaged source yields exactly one line, holding both the case's reason and the file's
      // path.
      ASSERT_EQ(opened.lines.size(), 1u);
      EXPECT_NE(opened.lines[0].find(c.said), std::string::npos) << opened.lines[0];
      EXPECT_NE(opened.lines[0].find(path), std::string::npos) << opened.lines[0];
    }
    // No case turns remembering on, so this setPlace must write nothing, even over a file that
    // reading found damaged.
    opened.store.setPlace(aPlace);  // a drag's end, with the place not remembered
    EXPECT_EQ(folder.names(), before) << "nothing written by reading or by a drag";
    if (c.made == Made::text) {
      EXPECT_EQ(textOf(readFile(path).bytes), c.text);
    } else if (c.made == Made::folder) {
      EXPECT_TRUE(fs::is_directory(path));
    } else if (c.made == Made::sparseGigabyte) {
      EXPECT_EQ(fs::file_size(path), std::uintmax_t{1} << 30);
    }
  }
}

TEST(SettingsStore, WritesWhenASettingChangesAndKeepsWhatItDoesNotKnow) {
  TempFolder folder;
  const std::string path = folder / "settings.ini";
  const std::string handWritten =
      "# my settings\n[Settings]\nsound=loud\npurr=always\n\n[Friends]\ndog=no\n";
  ASSERT_TRUE(writeFile(path, bytesOf(handWritten)));
  Opened opened(path);
  SettingsStore& store = opened.store;
  // sound=loud was read as damaged and fell back to true, and remembering is off by default, so
  // both calls repeat the current values and must not write.
  store.setSound(true);
  store.setRememberPlace(false);
  EXPECT_EQ(textOf(readFile(path).bytes), handWritten) << "no setting changed yet";

  // This is the first real change, so it writes. The comment, the unknown purr key and the whole
  // [Friends] section must survive it.
  store.setKeepOnTop(true);
  const std::string written = textOf(readFile(path).bytes);
  for (const char* kept : {"# my settings\n", "purr=always\n", "[Friends]\ndog=no\n"})
    EXPECT_NE(written.find(kept), std::string::npos) << kept << " is lost from\n" << written;
  EXPECT_EQ(Opened(path).store.settings(), (Settings{true, true, false, std::nullopt}));

  store.setPlace(aPlace);
  EXPECT_EQ(textOf(readFile(path).bytes), written)
      << "a drag's end writes nothing while not remembered";
  // Turning remembering on writes the place given while remembering was off, even though that call
  // itself wrote nothing.
  store.setRememberPlace(true);
  EXPECT_EQ(Opened(path).store.settings(), (Settings{true, true, true, aPlace}))
      << "turning it on keeps the place the window was last put";
  // A monitor left of the primary one has negative coordinates, and these must survive the round
  // trip through the file.
  const SavedPlace moved{{-1000, 5}, {-1280, 0, 1280, 1024}};
  store.setPlace(moved);
  EXPECT_EQ(Opened(path).store.settings().place, moved);
  EXPECT_EQ(folder.names(), std::set<std::string>{"settings.ini"}) << "no temporary file left";
  // Only the first open reported anything; none of this store's writes adds a line.
  EXPECT_EQ(opened.lines, std::vector<std::string>{"tibbo: the settings file " + path +
                                                   " is damaged (sound is not true or false); "
                                                   "the defaults are used for that."});
}

TEST(SettingsStore, MakesTheMissingFoldersOnItsFirstWrite) {
  TempFolder folder;
  // The / operator binds tighter than +, so this is folder/config followed by /tibbo/settings.ini,
  // and neither config nor tibbo exists yet.
  const std::string path = folder / "config" + "/tibbo/settings.ini";
  Opened opened(path);
  opened.store.setSound(false);
  EXPECT_EQ(opened.lines, std::vector<std::string>{});
  EXPECT_EQ(Opened(path).store.settings(), (Settings{false, false, false, std::nullopt}));
}

TEST(SettingsStore, SettingsThatCannotBeKeptHoldForTheRunAndThatIsSaidOnce) {
  TempFolder folder;
  ASSERT_TRUE(writeFile(folder / "a file", bytesOf("not a folder")));
  // Neither path can be written: the first runs through a regular file as if it were a folder, and
  // the second is empty.
  for (const std::string& path : {folder / "a file" + "/tibbo/settings.ini", std::string()}) {
    SCOPED_TRACE(path);
    Opened opened(path);
    opened.store.setSound(false);
    opened.store.setKeepOnTop(true);
    opened.store.setRememberPlace(true);
    opened.store.setPlace(aPlace);
    EXPECT_EQ(opened.store.settings(), (Settings{false, true, true, aPlace}));
    // Four changes that each failed to reach disk still yield a single line.
    ASSERT_EQ(opened.lines.size(), 1u);
    EXPECT_NE(opened.lines[0].find("settings hold for this run only"), std::string::npos);
  }
  EXPECT_EQ(textOf(readFile(folder / "a file").bytes), "not a folder");
}

}  // namespace
}  // namespace tibbo::platform
