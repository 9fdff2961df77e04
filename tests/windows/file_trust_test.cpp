// Who could change a library file, as its security descriptor says: the rule that decides
// whether the program loads a library beside it that is not its own. The owners and access
// lists are written in SDDL, as an administrator's tools write them, and the rule is read
// against the descriptors the system makes of them; on a file too, where the system keeps
// the list as it was set. Wine keeps none: it derives each file's descriptor from its Unix
// owner and mode (the user, the system, and everyone with the mode's rights), so there the
// binding test below, a file writable by everyone, is what reaches a file; whether Windows
// enforces the lists is Windows' part, which Wine does not play (docs/WINDOWS.md).
#include "platform/windows/file_trust.h"

#include <gtest/gtest.h>
#include <sddl.h>
#include <windows.h>

#include <cstdio>
#include <iterator>
#include <string>

#include "platform/files.h"
#include "platform/outside_functions.h"
#include "platform/run_time_error.h"
#include "tests/windows/temp_folder.h"

namespace tibbo::platform {
namespace {

using testing::TempFolder;

std::wstring userSid() {
  HANDLE token = nullptr;
  if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token) == 0) return {};
  BYTE buffer[256];
  DWORD size = 0;
  const bool got = GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size) != 0;
  CloseHandle(token);
  wchar_t* text = nullptr;
  if (!got || ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &text) == 0)
    return {};
  std::wstring sid = text;
  LocalFree(text);
  return sid;
}

std::wstring withMe(std::wstring sddl) {
  for (std::size_t at; (at = sddl.find(L"{me}")) != std::wstring::npos;)
    sddl.replace(at, 4, userSid());
  return sddl;
}

// A descriptor made from SDDL ("{me}" for the user's SID), freed with it.
class Descriptor {
 public:
  explicit Descriptor(const std::wstring& sddl) {
    ConvertStringSecurityDescriptorToSecurityDescriptorW(withMe(sddl).c_str(), SDDL_REVISION_1,
                                                         &descriptor_, nullptr);
  }
  ~Descriptor() { LocalFree(descriptor_); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  PSECURITY_DESCRIPTOR get() const { return descriptor_; }
  PSID owner() const {
    PSID sid = nullptr;
    BOOL defaulted = FALSE;
    GetSecurityDescriptorOwner(descriptor_, &sid, &defaulted);
    return sid;
  }
  const ACL* list() const {
    PACL acl = nullptr;
    BOOL present = FALSE, defaulted = FALSE;
    GetSecurityDescriptorDacl(descriptor_, &present, &acl, &defaulted);
    return present ? acl : nullptr;
  }

 private:
  PSECURITY_DESCRIPTOR descriptor_ = nullptr;
};

// A descriptor's owner and access list in SDDL, as the system writes them out.
std::wstring ownerAndList(PSECURITY_DESCRIPTOR descriptor) {
  wchar_t* text = nullptr;
  if (ConvertSecurityDescriptorToStringSecurityDescriptorW(
          descriptor, SDDL_REVISION_1, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
          &text, nullptr) == 0)
    return {};
  std::wstring sddl = text;
  LocalFree(text);
  return sddl;
}

// Sets the file's owner and access list to the descriptor's. What the system hands back,
// which differs from what was set where the system keeps only part of it (Wine keeps what
// the file's Unix owner and mode can say).
std::wstring setSecurity(const std::string& path, const Descriptor& wanted) {
  SetFileSecurityW(widePath(path).c_str(), OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                   wanted.get());
  BYTE back[4096];
  DWORD size = 0;
  if (GetFileSecurityW(widePath(path).c_str(),
                       OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, back, sizeof back,
                       &size) == 0)
    return {};
  return ownerAndList(back);
}

bool trusted(const std::string& path) {
  const HANDLE file = CreateFileW(widePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool only = onlyTrustedAccountsCanChange(file);
  CloseHandle(file);
  return only;
}

constexpr const wchar_t* systemInstaller =
    L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";

TEST(FileTrust, OnlyTheUserTheAdministratorsAndTheSystemMayOwnOrChangeIt) {
  ASSERT_FALSE(userSid().empty());
  struct Case {
    const char* what;
    std::wstring sddl;
    bool trusted;
  };
  const std::wstring mine = L"(A;;FA;;;{me})";
  const Case cases[] = {
      // As installed: for everyone (Program Files) and for the user alone.
      {"the administrators', others may read and run",
       L"O:BAD:P(A;;FA;;;SY)(A;;FA;;;BA)(A;;FRFX;;;BU)", true},
      {"the user's, with the system and the administrators",
       L"O:{me}D:P" + mine + L"(A;;FA;;;SY)(A;;FA;;;BA)", true},
      {"the system's", L"O:SYD:P(A;;FA;;;SY)(A;;FRFX;;;WD)", true},
      {"the system's installer may change it",
       L"O:BAD:P(A;;FA;;;BA)(A;;FA;;;" + std::wstring(systemInstaller) + L")", true},
      {"everyone denied everything", L"O:{me}D:P(D;;FA;;;WD)" + mine, true},
      {"an entry only for what a folder holds", L"O:{me}D:P" + mine + L"(A;OICIIO;FA;;;WD)", true},
      // Others may change it.
      {"users may modify it (as inherited under C:\\)", L"O:{me}D:P" + mine + L"(A;;0x1301bf;;;AU)",
       false},
      {"everyone may write it", L"O:{me}D:P" + mine + L"(A;;FW;;;WD)", false},
      {"everyone may append to it", L"O:{me}D:P" + mine + L"(A;;0x4;;;WD)", false},
      {"users may delete it", L"O:{me}D:P" + mine + L"(A;;SD;;;BU)", false},
      {"users may change its access list", L"O:{me}D:P" + mine + L"(A;;WD;;;BU)", false},
      {"users may take it over", L"O:{me}D:P" + mine + L"(A;;WO;;;BU)", false},
      {"users have all rights, generically", L"O:{me}D:P" + mine + L"(A;;GA;;;BU)", false},
      {"guests may write it, generically", L"O:{me}D:P" + mine + L"(A;;GW;;;BG)", false},
      // Owned by someone else: an owner may always rewrite the access list.
      {"another user's", L"O:S-1-5-21-1-2-3-1001D:P" + mine, false},
      {"everyone's", L"O:WDD:P" + mine, false},
  };
  TempFolder folder;
  int index = 0, onFiles = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Descriptor wanted(c.sddl);
    ASSERT_NE(wanted.get(), nullptr);
    EXPECT_EQ(onlyTrustedAccountsCanChange(wanted.owner(), wanted.list()), c.trusted);
    // And on a file, where the system keeps the list as it was set.
    const std::string path = folder / ("file" + std::to_string(index++) + ".dll");
    ASSERT_TRUE(testing::writeFile(path, Bytes(64, 'M')));
    const std::wstring kept = setSecurity(path, wanted);
    if (kept != ownerAndList(wanted.get())) {
      std::printf("[  NOTE    ] %s: the file keeps %ls\n", c.what, kept.c_str());
      continue;
    }
    ++onFiles;
    EXPECT_EQ(trusted(path), c.trusted);
  }
  std::printf("[  NOTE    ] %d of %zu lists kept on files as set\n", onFiles, std::size(cases));

  // No access list at all: everyone may do everything.
  const Descriptor owned(L"O:{me}D:P" + mine);
  EXPECT_FALSE(onlyTrustedAccountsCanChange(owned.owner(), nullptr));
}

// Through the binding: a library beside the program that others could change is refused;
// the same file recognised as the program's own, byte for byte, is loaded.
TEST(FileTrust, ALibraryOthersCouldChangeIsLoadedOnlyIfItIsTheProgramsOwn) {
  const std::string source = runDirectory() + "\\tibbo_answer.dll";
  const Bytes answer = readFile(source).bytes;
  ASSERT_FALSE(answer.empty());
  const std::string pid = std::to_string(GetCurrentProcessId());
  const std::string foreign = "writable-" + pid + ".dll", own = "own-" + pid + ".dll";
  for (const std::string& name : {foreign, own}) {
    const std::string path = runDirectory() + "\\" + name;
    ASSERT_TRUE(testing::writeFile(path, answer));
    const Descriptor writable(L"O:{me}D:P(A;;FA;;;{me})(A;;FW;;;WD)");
    setSecurity(path, writable);
    ASSERT_FALSE(trusted(path)) << "the file can be written by everyone";
  }
  static const Bytes ownBytes = answer;
  recogniseOwnLibrary(own.c_str(), ownBytes);
  const BindResult refused = tryBindOutsideFunction(foreign.c_str(), "tibboAnswer");
  const BindResult loaded = tryBindOutsideFunction(own.c_str(), "tibboAnswer");
  const BindResult byPath =
      tryBindOutsideFunction((runDirectory() + "\\" + foreign).c_str(), "tibboAnswer");
  unloadOutsideLibraries();
  for (const std::string& name : {foreign, own})
    testing::removeAll(widePath(runDirectory() + "\\" + name));
  EXPECT_EQ(refused.function, nullptr);
  EXPECT_EQ(refused.error, missingFunctionMessage(foreign, "tibboAnswer"));
  EXPECT_EQ(byPath.function, nullptr) << "named by its path";
  EXPECT_NE(loaded.function, nullptr) << loaded.error;
}

}  // namespace
}  // namespace tibbo::platform
