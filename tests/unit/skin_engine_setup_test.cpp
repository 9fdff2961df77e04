// The skin steps: the engine's library written beside the program, the skin and the glass
// handed to the engine, against a recording engine and a folder of the test's own.
#include "app/skin_engine_setup.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "data/embedded.h"
#include "platform/files.h"
#include "platform/outside_functions.h"
#include "tests/fakes/temp_folder.h"

// The program's array allocations of one watched size, to see the skin's copy come and go.
namespace {
// Only the latest array allocation of exactly watchedSize bytes is tracked; a later one of the
// same size takes its place.
std::size_t watchedSize = 0;
void* watchedBlock = nullptr;
bool watchedBlockLive = false;

void* allocate(std::size_t size) {
  // malloc(0) may return null, which operator new[] must not do, so a zero-byte request is given
  // one byte.
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block != nullptr && size == watchedSize) {
    watchedBlock = block;
    watchedBlockLive = true;
  }
  return block;
}
void release(void* block) {
  // The live flag is cleared only for the tracked block, which is how the test sees the skin's
  // copy freed after the call.
  if (block != nullptr && block == watchedBlock) watchedBlockLive = false;
  std::free(block);
}
}  // namespace

// These replace the program's array new and delete, so every new[] passes through allocate;
// single-object new and delete are left alone.
void* operator new[](std::size_t size) {
  if (void* block = allocate(size)) return block;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void operator delete[](void* block) noexcept { release(block); }
// The sized form also goes through release, whichever form delete[] ends up using.
void operator delete[](void* block, std::size_t) noexcept { release(block); }

namespace tibbo {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// These are the engine library's bytes as carried in the program, the reference every install is
// compared against.
std::span<const std::uint8_t> engineImage() {
  return data::carriedFileBytes(data::carriedSkinEngine().data());
}

Bytes contents(const std::string& path) { return platform::readFile(path).bytes; }

Bytes imageBytes() { return {engineImage().begin(), engineImage().end()}; }

// What a file or folder looks like from outside: enough to tell whether anything touched it.
struct Footprint {
  ino_t inode = 0;
  mode_t mode = 0;
  timespec modified{};
  Bytes content;
  std::string dosAttribute;

  // lstat describes a link itself, never its target. A missing path yields an all-zero Footprint,
  // so two missing paths compare equal.
  static Footprint of(const std::string& path) {
    Footprint f;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return f;
    f.inode = info.st_ino;
    f.mode = info.st_mode;
    f.modified = info.st_mtim;
    // Content is read only for regular files; a folder or link is told apart by inode, mode and
    // time.
    if (S_ISREG(info.st_mode)) f.content = contents(path);
    // One byte is held back so the text stays null-terminated whatever lgetxattr fills in; if the
    // attribute is missing, dosAttribute stays empty.
    char text[32] = {};
    if (::lgetxattr(path.c_str(), "user.DOSATTRIB", text, sizeof text - 1) > 0)
      f.dosAttribute = text;
    return f;
  }
  // Inode and time to the nanosecond are compared too, so rewriting identical bytes or swapping in
  // an identical copy still counts as a change.
  bool operator==(const Footprint& o) const {
    return inode == o.inode && mode == o.mode && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec && content == o.content &&
           dosAttribute == o.dosAttribute;
  }
};

// Implements the engine's two calls by recording them, each with whether the library lay whole in
// the fixture's folder at that moment.
class RecordingEngine final : public SkinEngineCalls {
 public:
  struct Attach {
    const std::uint8_t* skin;
    std::int32_t length;
    Bytes bytes;  // what the pointer showed during the call
    const char* password;
    std::string passwordText;
    std::int32_t hue, saturation, brightness;
    bool skinInAFreshBlock;  // 8 bytes into a live allocation of head and skin
    bool engineFileThere;    // the library lay in the folder, whole, during the call
  };

  explicit RecordingEngine(std::string folder) : folder_(std::move(folder)) {}

  std::int32_t SkinH_AttachRes(const std::uint8_t* skin, std::int32_t length, const char* password,
                               std::int32_t hue, std::int32_t saturation,
                               std::int32_t brightness) override {
    // The skin's bytes are copied during the call, because the caller frees its copy once the call
    // returns.
    Attach a{skin, length,     {},         password, password ? password : "",
             hue,  saturation, brightness, false,    engineFileThere()};
    if (skin != nullptr && length > 0) a.bytes.assign(skin, skin + length);
    // This is true only when the pointer sits carriedHeadBytes into the tracked block while that
    // block is still allocated.
    a.skinInAFreshBlock = watchedBlockLive &&
                          skin == static_cast<std::uint8_t*>(watchedBlock) + data::carriedHeadBytes;
    attaches.push_back(a);
    calls.emplace_back("SkinH_AttachRes");
    return 0;
  }
  // The call's name records whether the library was there, so a whole sequence of calls can be
  // checked as one vector.
  std::int32_t SkinH_SetAero(std::int32_t on) override {
    aero.push_back(on);
    calls.emplace_back(engineFileThere() ? "SkinH_SetAero" : "SkinH_SetAero without library");
    return 0;
  }

  std::vector<Attach> attaches;
  std::vector<std::int32_t> aero;
  std::vector<std::string> calls;

 private:
  // The file is read afresh on each call and compared whole to the carried image; any difference
  // counts as no library.
  bool engineFileThere() const {
    return contents(folder_ + "/" + skinEngineLibrary) == imageBytes();
  }
  std::string folder_;
};

class SkinSteps : public ::testing::Test {
 protected:
  // folder is declared before engine, so its path exists when the engine is built from it.
  // useSkinEngine then points the steps at this engine and folder.
  SkinSteps() : engine(folder.path()) { useSkinEngine(engine, folder.path()); }

  std::string enginePath() const { return folder / skinEngineLibrary; }

  TempFolder folder;
  RecordingEngine engine;
};

TEST_F(SkinSteps, AMissingLibraryIsWrittenWholeAndHiddenWithNothingElse) {
  installSkinEngine();
  EXPECT_EQ(contents(enginePath()), imageBytes());
  // The library is the only name in the folder, so writing it left no temporary behind.
  EXPECT_EQ(folder.names(), std::set<std::string>{skinEngineLibrary});
  char text[16] = {};
  // Some file systems keep no user attributes; there the hidden mark cannot be checked, and the
  // test ends as skipped after the content checks.
  if (::getxattr(enginePath().c_str(), "user.DOSATTRIB", text, sizeof text - 1) < 0 &&
      errno == ENOTSUP)
    GTEST_SKIP() << "this file system keeps no user extended attributes";
  // The hidden mark must read the same through the raw attribute and through fileAttributes.
  EXPECT_STREQ(text, "0x2");
  EXPECT_EQ(platform::fileAttributes(enginePath()),
            static_cast<std::uint32_t>(platform::hiddenAttribute));
}

// Whatever else bears the name is replaced by the carried engine in one step, hidden: an
// older version's engine, a planted library, junk. A link is replaced itself, never what it
// points to. Only a file with the engine's very bytes, and a folder, stay as they are.
TEST_F(SkinSteps, AnythingButTheCarriedEngineIsReplacedByIt) {
  struct Case {
    const char* what;
    void (*make)(const std::string& path, const std::string& folder);
    bool replaced;
  };
  // This file is close to the engine: 100 bytes shorter and with its middle byte changed, so
  // neither its size nor its start matches the image.
  const auto olderEngine = [] {
    Bytes older = imageBytes();
    older.resize(older.size() - 100);
    older[older.size() / 2] ^= 0x5a;
    return older;
  };
  // older is static because make is a plain function pointer, so its lambdas must capture nothing;
  // it is refilled on each run.
  static Bytes older;
  older = olderEngine();
  const Case cases[] = {
      {"an older version's engine, hidden",
       [](const std::string& path, const std::string&) {
         testing::writeFile(path, older);
         platform::setFileAttributes(path, platform::hiddenAttribute);
       },
       true},
      {"a planted library",
       [](const std::string& path, const std::string&) {
         std::filesystem::copy_file(TIBBO_STAND_IN_ENGINE, path);
       },
       true},
      {"a longer file that starts with the engine",
       [](const std::string& path, const std::string&) {
         // One zero byte follows the full image, so a check that reads only the image's length
         // would match it, yet it must still be replaced.
         Bytes longer = imageBytes();
         longer.push_back(0);
         testing::writeFile(path, longer);
       },
       true},
      {"junk",
       [](const std::string& path, const std::string&) {
         testing::writeFile(path, {'j', 'u', 'n', 'k'});
       },
       true},
      {"an empty file",
       [](const std::string& path, const std::string&) { testing::writeFile(path, {}); }, true},
      {"a link to a file",
       [](const std::string& path, const std::string& folder) {
         testing::writeFile(folder + "/elsewhere", {5});
         fs::create_symlink(folder + "/elsewhere", path);
       },
       true},
      {"a dangling link",
       [](const std::string& path, const std::string& folder) {
         fs::create_symlink(folder + "/nowhere", path);
       },
       true},
      {"the engine's bytes, not hidden",
       [](const std::string& path, const std::string&) { testing::writeFile(path, imageBytes()); },
       false},
      {"a folder",
       [](const std::string& path, const std::string&) {
         fs::create_directory(path);
         testing::writeFile(path + "/inside", {7});
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder place;
    // Each case gets its own folder and retargets the steps to it, so the cases cannot see each
    // other's files.
    useSkinEngine(engine, place.path());
    const std::string path = place / skinEngineLibrary;
    c.make(path, place.path());
    std::set<std::string> names = place.names();
    const Footprint footprint = Footprint::of(path);
    // For the link case this is the link's target, which must not change: replacing the link must
    // not write through it. Elsewhere it is missing both before and after.
    const Footprint elsewhere = Footprint::of(place / "elsewhere");
    installSkinEngine();
    EXPECT_TRUE(Footprint::of(place / "elsewhere") == elsewhere);
    // Same names before and after: the replacement takes the old name's place, with no temporary
    // or backup left over.
    EXPECT_EQ(place.names(), names) << "nothing but the engine's name, and nothing left over";
    if (!c.replaced) {
      // Untouched down to inode, time and attribute, so even the engine's own bytes are not
      // re-hidden.
      EXPECT_TRUE(Footprint::of(path) == footprint);
      continue;
    }
    struct stat info {};
    ASSERT_EQ(::lstat(path.c_str(), &info), 0);
    // The name now holds a regular file, so a link was replaced itself rather than followed.
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(contents(path), imageBytes());
    char text[16] = {};
    if (::getxattr(path.c_str(), "user.DOSATTRIB", text, sizeof text - 1) >= 0) {
      EXPECT_STREQ(text, "0x2");
    }
  }
}

// A file that cannot be replaced (its folder refuses changes) stays, and nothing is left
// beside it; it is then loaded only if the binding rule trusts it: here the stand-in engine
// as the foreign file, owned by root or by another ordinary user, as the pet runs as nobody.
TEST_F(SkinSteps, AForeignFileThatCannotBeReplacedIsLoadedOnlyIfTrusted) {
  // Giving a file to another owner needs root. The three cases differ only in owner and mode.
  if (::geteuid() != 0) GTEST_SKIP() << "making files another user's needs root";
  struct Case {
    const char* what;
    uid_t owner;
    mode_t mode;
    bool loads;
  };
  const Case cases[] = {
      {"root's, writable by root alone", 0, 0644, true},
      {"root's, writable by anybody", 0, 0666, false},
      {"another ordinary user's", 4242, 0644, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder place;
    useSkinEngine(engine, place.path());
    const std::string path = place / skinEngineLibrary;
    fs::copy_file(TIBBO_STAND_IN_ENGINE, path);
    ASSERT_EQ(::chown(path.c_str(), c.owner, c.owner), 0);
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    const Footprint footprint = Footprint::of(path);
    // The body's result can leave only through its exit code: 0 when whether the function bound
    // matches the case. _exit ends the process without running the test framework's teardown.
    const int exitCode = testing::runWhereFolderIsReadOnly(place.path(), [&] {
      installSkinEngine();
      // Binding setAeroFunction from the program folder is the trust check; it must succeed only
      // for root's file that no one else can write.
      const platform::BindResult bound = platform::tryBindOutsideFunction(
          path.c_str(), setAeroFunction, platform::LibraryPlace::programFolder);
      ::_exit((bound.function != nullptr) == c.loads ? 0 : 1);
    });
    EXPECT_EQ(exitCode, 0);
    // The folder refused every change, so the file keeps its footprint and nothing is left beside
    // it.
    EXPECT_TRUE(Footprint::of(path) == footprint);
    EXPECT_EQ(place.names(), std::set<std::string>{skinEngineLibrary});
  }
}

TEST_F(SkinSteps, AFolderThatCannotBeWrittenIsLeftEmptyAndTheStepsGoOn) {
  // With the folder read-only the library cannot be written, yet both steps still reach the
  // engine; the expected list shows the glass call finding no library.
  const int exitCode = testing::runWhereFolderIsReadOnly(folder.path(), [&] {
    applyEmbeddedSkin(petSkinNumber);
    enableSkinAero();
    // The engine was still called, both times: what fails is loading the real one.
    ::_exit(engine.calls ==
                    std::vector<std::string>{"SkinH_AttachRes", "SkinH_SetAero without library"}
                ? 0
                : 1);
  });
  EXPECT_EQ(exitCode, 0);
  // Empty: the failed install left no partial or temporary file.
  EXPECT_EQ(folder.names(), std::set<std::string>{});
}

TEST_F(SkinSteps, TheSkinIsACopyHandedOverPastItsHeadAndReleasedWhenTheCallReturns) {
  const std::span<const std::uint8_t> carried = data::carriedSkin(petSkinNumber);
  ASSERT_GT(carried.size(), data::carriedHeadBytes);
  const std::span<const std::uint8_t> file = data::carriedFileBytes(carried.data());
  // Tracking is on only around this call, and only for allocations of the carried size, head
  // included.
  watchedSize = carried.size();
  applyEmbeddedSkin(petSkinNumber);
  watchedSize = 0;

  ASSERT_EQ(engine.attaches.size(), 1u);
  const RecordingEngine::Attach& a = engine.attaches[0];
  EXPECT_TRUE(a.engineFileThere) << "the library is installed before the engine is called";
  // The length covers only the part past the head: a carried skin of head plus N bytes hands over
  // N.
  EXPECT_EQ(a.length, static_cast<std::int32_t>(file.size()));
  EXPECT_EQ(a.bytes, Bytes(file.begin(), file.end()));
  EXPECT_NE(a.skin, file.data()) << "a copy, not the carried skin";
  EXPECT_TRUE(a.skinInAFreshBlock) << "8 bytes into a new block holding head and skin";
  EXPECT_FALSE(watchedBlockLive) << "the copy is released once the call has returned";
  // On every call the password is empty but not null, and hue, saturation and brightness are all
  // 0.
  ASSERT_NE(a.password, nullptr);
  EXPECT_EQ(a.passwordText, "");
  EXPECT_EQ(std::vector({a.hue, a.saturation, a.brightness}), std::vector({0, 0, 0}));
}

TEST_F(SkinSteps, ANumberOutsideTheSkinsHandsOverNullAndZero) {
  // Skins are numbered 1 to skinCount, so 0, negatives and skinCount + 1 fall outside, as do both
  // int extremes.
  const int numbers[] = {0, -1, data::skinCount + 1, INT_MIN, INT_MAX};
  for (int n : numbers) applyEmbeddedSkin(n);
  // Every number still reaches the engine, once per call, with a null skin, zero length and the
  // library already installed.
  ASSERT_EQ(engine.attaches.size(), std::size(numbers));
  for (const RecordingEngine::Attach& a : engine.attaches) {
    EXPECT_EQ(a.skin, nullptr);
    EXPECT_EQ(a.length, 0);
    ASSERT_NE(a.password, nullptr);
    EXPECT_EQ(a.passwordText, "");
    EXPECT_EQ(std::vector({a.hue, a.saturation, a.brightness}), std::vector({0, 0, 0}));
    EXPECT_TRUE(a.engineFileThere);
  }
  // Each valid number hands over its own skin, matched by length to its carried file.
  for (int n = 1; n <= data::skinCount; ++n) {
    applyEmbeddedSkin(n);
    EXPECT_EQ(engine.attaches.back().bytes.size(),
              data::carriedFileBytes(data::carriedSkin(n).data()).size())
        << "skin " << n;
  }
}

// The created handler's steps: the skin, then the glass, whose own install finds the
// library and writes nothing, even when its hidden mark has been cleared in between.
TEST_F(SkinSteps, TheWindowIsDressedInSkin13ThenItsGlassAndTheSecondInstallWritesNothing) {
  // Dressing attaches skin 13 and then turns on the glass with 1, in that order.
  dressPetWindow();
  EXPECT_EQ(engine.calls, (std::vector<std::string>{"SkinH_AttachRes", "SkinH_SetAero"}));
  ASSERT_EQ(engine.attaches.size(), 1u);
  const auto skin13 = data::carriedFileBytes(data::carriedSkin(13).data());
  EXPECT_EQ(engine.attaches[0].bytes, Bytes(skin13.begin(), skin13.end()));
  EXPECT_EQ(engine.aero, std::vector<std::int32_t>{1});

  // Clearing the hidden mark and backdating both file times leave only the bytes matching, so the
  // second install must judge by content alone.
  platform::setFileAttributes(enginePath(), 0);
  const timespec longAgo[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, enginePath().c_str(), longAgo, 0), 0);
  const Footprint footprint = Footprint::of(enginePath());
  enableSkinAero();
  // Inode, time and attribute are unchanged, so the install neither rewrote the file nor restored
  // its mark.
  EXPECT_TRUE(Footprint::of(enginePath()) == footprint);
  EXPECT_EQ(folder.names(), std::set<std::string>{skinEngineLibrary});
}

}  // namespace
}  // namespace tibbo
