#pragma once

namespace tibbo::platform {

// The pointer's position in screen pixels. The hover timer asks for it ten times a second,
// and asking the X server is a round trip each time, which would cost more than the rest
// of the idle pet together. So the position comes from the pointer's own events on the
// stage, which report it whenever it enters, moves over or leaves the stage: exact while
// the pointer is over the stage, which is the only place where it matters, and where it
// left the stage otherwise; a crossing asks the server once (see GtkStage). Until the
// first such event the pointer counts as off the stage, far away from every window.
struct PointerPosition {
  int x = 0, y = 0;
};
inline constexpr PointerPosition pointerNotYetSeen{-100000, -100000};
PointerPosition mousePosition();
// Where a pointer event on one of our windows saw the pointer, in screen pixels.
void notePointerPosition(int x, int y);

}  // namespace tibbo::platform
