#include "platform/outside_functions.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/run_time_error.h"
#include "tests/fakes/temp_folder.h"

namespace tibbo::platform {
namespace {

constexpr auto system = LibraryPlace::system;

TEST(OutsideFunctions, BindsFromTheProgramAndFromANamedLibrary) {
  const BindResult own = tryBindOutsideFunction(nullptr, "strlen");
  ASSERT_NE(own.function, nullptr) << own.error;
  OutsideFunction<double(double)> cosine{"libm.so.6", "cos", system};
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
  EXPECT_DOUBLE_EQ(cosine(M_PI), -1.0);
}

// The function holds on to the name it was given and looks it up at its first call. Changing
// the name after that call shows whether a later call looks it up again: "sin" and "cos"
// tell apart at 0.
TEST(OutsideFunctions, BoundAtTheFirstCallAndKeptForTheCallsAfter) {
  char name[] = "sin";
  OutsideFunction<double(double)> function{"libm.so.6", name, system};
  std::memcpy(name, "cos", sizeof name);
  EXPECT_DOUBLE_EQ(function(0.0), 1.0) << "bound to the name as it was at the first call";
  std::memcpy(name, "sin", sizeof name);
  EXPECT_DOUBLE_EQ(function(0.0), 1.0) << "looked up again at the second call";
}

TEST(OutsideFunctions, FailuresNameTheLibraryAndTheFunction) {
  EXPECT_EQ(tryBindOutsideFunction("libnothing-here.so", "anything").error,
            "无法找到指定DLL库文件“libnothing-here.so”中的输出命令“anything”");
  EXPECT_EQ(tryBindOutsideFunction("libm.so.6", "no_such_function", system).error,
            "无法找到指定DLL库文件“libm.so.6”中的输出命令“no_such_function”");
  EXPECT_EQ(tryBindOutsideFunction(nullptr, "no_such_function").error,
            "无法找到指定DLL库文件中的输出命令“no_such_function”");
}

// The program's own libraries lie beside it. A name the system's search would find is not
// looked for there: with an empty element in LD_LIBRARY_PATH that search would also find a
// file beside the program that was refused.
TEST(OutsideFunctions, TheProgramsOwnLibrariesAreSoughtBesideItOnly) {
  const BindResult beside = tryBindOutsideFunction("libm.so.6", "cos");
  EXPECT_EQ(beside.function, nullptr);
  EXPECT_EQ(beside.error, missingFunctionMessage("libm.so.6", "cos"));
  EXPECT_NE(tryBindOutsideFunction("libm.so.6", "cos", system).function, nullptr);
}

// A library file that somebody besides its owner could have changed is not loaded: a shared
// program folder would otherwise let one user plant code in another's program.
TEST(OutsideFunctions, LoadsNoLibraryThatOthersCouldHaveChanged) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    mode_t mode;
    uid_t owner;  // changed only when the test runs as root
    bool loads;
  };
  const uid_t me = ::geteuid();
  const Case cases[] = {
      {"owner-writable", 0644, me, true},     {"read-only", 0444, me, true},
      {"group-writable", 0664, me, false},    {"world-writable", 0646, me, false},
      {"another-user's", 0644, 65534, false},
  };
  testing::TempFolder folder;
  for (const Case& c : cases) {
    if (c.owner != me && me != 0) continue;
    const std::string path = folder / (std::string(c.name) + ".so");
    fs::copy_file(TIBBO_STAND_IN_ENGINE, path);
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    ASSERT_EQ(::chown(path.c_str(), c.owner, static_cast<gid_t>(-1)), 0);
    const BindResult bound = tryBindOutsideFunction(path.c_str(), "SkinH_SetAero");
    EXPECT_EQ(bound.function != nullptr, c.loads) << c.name << ": " << bound.error;
    if (!c.loads) {
      EXPECT_EQ(bound.error, missingFunctionMessage(path, "SkinH_SetAero")) << c.name;
    }
  }
}

}  // namespace
}  // namespace tibbo::platform
