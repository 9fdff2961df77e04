/*
 * Keeps the last pointer position that stage events reported, and hands it back without asking the
 * display server.
 */
#include "platform/pointer_position.h"

namespace tibbo::platform {

namespace {
PointerPosition seenPointer = pointerNotYetSeen;
}  // namespace

void notePointerPosition(int x, int y) { seenPointer = PointerPosition{x, y}; }

PointerPosition mousePosition() { return seenPointer; }

}  // namespace tibbo::platform
