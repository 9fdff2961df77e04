/*
 * Shows the current action's frames, each after a one-interval paced wait, then marks the action
 * done.
 */
#include "behaviour/action_frames.h"

#include "behaviour/scheduler.h"
#include "data/action_table.h"
#include "data/frame_names.h"

namespace tibbo {

void playActionFrames() {
  const data::ActionRow* row = data::findAction(currentAction);
  actionDone = false;
  host().processEvents();
  if (row != nullptr) {
    for (int frame = 1; frame <= row->frameCount; ++frame) {
      pacedWait(data::frameIntervalMs);
      showFrame(data::actionFrameName(row->framePrefix, frame));
    }
  }
  // Set even when no row matched, so an unknown action ends at once.
  actionDone = true;
}

}  // namespace tibbo
