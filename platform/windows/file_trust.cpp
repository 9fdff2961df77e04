#include "platform/windows/file_trust.h"

#include <aclapi.h>
#include <sddl.h>

#include <memory>
#include <vector>

namespace tibbo::platform {
namespace {

// What lets an account change the file's bytes or swap the file, directly or by first
// giving itself the right. Reading, running and setting attributes change no code.
constexpr ACCESS_MASK changingRights = FILE_WRITE_DATA | FILE_APPEND_DATA | DELETE | WRITE_DAC |
                                       WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;

struct LocalFreed {
  void operator()(void* memory) const { LocalFree(memory); }
};
using LocalSid = std::unique_ptr<void, LocalFreed>;

// The SIDs of the accounts that may own and change the program's libraries.
class TrustedAccounts {
 public:
  TrustedAccounts() {
    HANDLE token = nullptr;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token) != 0) {
      DWORD size = 0;
      GetTokenInformation(token, TokenUser, nullptr, 0, &size);
      user_.resize(size);
      if (size == 0 || GetTokenInformation(token, TokenUser, user_.data(), size, &size) == 0)
        user_.clear();
      CloseHandle(token);
    }
    if (!user_.empty()) sids_.push_back(reinterpret_cast<TOKEN_USER*>(user_.data())->User.Sid);
    // The system, the administrators, the owner (once the owner is known to be one of these),
    // and the service that installs the system's own files.
    for (const wchar_t* sid : {L"S-1-5-18", L"S-1-5-32-544", L"S-1-3-4",
                               L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464"}) {
      PSID converted = nullptr;
      if (ConvertStringSidToSidW(sid, &converted) != 0) {
        owned_.emplace_back(converted);
        sids_.push_back(converted);
      }
    }
  }

  bool holds(PSID sid) const {
    if (sid == nullptr || IsValidSid(sid) == 0) return false;
    for (PSID trusted : sids_)
      if (EqualSid(sid, trusted) != 0) return true;
    return false;
  }

 private:
  std::vector<BYTE> user_;
  std::vector<LocalSid> owned_;
  std::vector<PSID> sids_;
};

const TrustedAccounts& trustedAccounts() {
  static const TrustedAccounts accounts;
  return accounts;
}

// Whether an entry lets an account that is not trusted change the file.
bool grantsChangeToOthers(const ACE_HEADER& header) {
  if ((header.AceFlags & INHERIT_ONLY_ACE) != 0) return false;  // for what a folder holds
  switch (header.AceType) {
    case ACCESS_ALLOWED_ACE_TYPE:
    case ACCESS_ALLOWED_CALLBACK_ACE_TYPE: {
      // Both lay out the mask and the SID alike; a callback's condition might hold.
      const auto& ace = reinterpret_cast<const ACCESS_ALLOWED_ACE&>(header);
      return (ace.Mask & changingRights) != 0 &&
             !trustedAccounts().holds(const_cast<DWORD*>(&ace.SidStart));
    }
    case ACCESS_ALLOWED_COMPOUND_ACE_TYPE:
    case ACCESS_ALLOWED_OBJECT_ACE_TYPE:
    case ACCESS_ALLOWED_CALLBACK_OBJECT_ACE_TYPE:
      return true;  // kinds a file does not carry: not read, and not trusted
    default:
      return false;  // denials, audits, labels: they grant nothing
  }
}

}  // namespace

bool onlyTrustedAccountsCanChange(PSID owner, const ACL* list) {
  if (!trustedAccounts().holds(owner) || list == nullptr) return false;
  for (DWORD index = 0; index < list->AceCount; ++index) {
    void* entry = nullptr;
    if (GetAce(const_cast<ACL*>(list), index, &entry) == 0 ||
        grantsChangeToOthers(*static_cast<const ACE_HEADER*>(entry)))
      return false;
  }
  return true;
}

bool onlyTrustedAccountsCanChange(HANDLE file) {
  PSID owner = nullptr;
  PACL list = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                      &owner, nullptr, &list, nullptr, &descriptor) != ERROR_SUCCESS)
    return false;
  const LocalSid freed(descriptor);
  return onlyTrustedAccountsCanChange(owner, list);
}

}  // namespace tibbo::platform
