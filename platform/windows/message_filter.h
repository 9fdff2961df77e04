#pragma once
// A look at each message before it is dispatched, for what Windows gives no window of its
// own (Esc wherever the keyboard focus is, Tab between the controls).
#include <windows.h>

namespace tibbo::platform {

// Returns true when it took the message, which is then not dispatched.
using MessageFilter = bool (*)(MSG& message);
void setMessageFilter(MessageFilter filter);

}  // namespace tibbo::platform
