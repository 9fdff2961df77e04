#pragma once
// Who could change a file, read from its security descriptor: the Windows side of the rule
// that the program loads no library that others could have changed.
#include <windows.h>

namespace tibbo::platform {

// True when only trusted accounts could have changed the open file (`file` needs
// READ_CONTROL): it belongs to the user running the program, the administrators, the system
// or the system's installer service, and no entry of its access list lets any other account
// write it, delete it, or change its access list or owner. Entries that only deny, and those
// that are only inherited by what a folder holds, grant nothing. A file without an access
// list (where the file system keeps none, everyone may do everything) is not trusted, nor
// one whose descriptor cannot be read.
bool onlyTrustedAccountsCanChange(HANDLE file);

// The same rule over a descriptor's owner and access list (either may be null).
bool onlyTrustedAccountsCanChange(PSID owner, const ACL* list);

}  // namespace tibbo::platform
