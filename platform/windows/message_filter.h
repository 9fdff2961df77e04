#pragma once
// A look at each message before it is dispatched, for what Windows gives no window of its
// own (Esc wherever the keyboard focus is, Tab between the controls); and the turns of a
// modal loop that runs beside the program (the popup menu, platform/windows/popup_menu.h).
#include <windows.h>

namespace tibbo::platform {

// Returns true when it took the message, which is then not dispatched.
using MessageFilter = bool (*)(MSG& message);
void setMessageFilter(MessageFilter filter);

// Asked by the pump before it dispatches anything and after each message it dispatched,
// with the number of the pump's dispatches in progress around it (`depth`). True while
// such a loop is open: it has had its turn, and the pump takes no message itself (the loop
// takes them).
using ModalTurn = bool (*)(int depth);
void setModalTurn(ModalTurn turn);
// The pump's dispatches in progress now.
int dispatchDepth();

}  // namespace tibbo::platform
