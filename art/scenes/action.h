// One frame of an action's flip-book, as a pose of the cat and the props drawn behind it
// and in front of it. Actions start from the base pose and end back in it, so
// nothing jumps between the idle blink and an action.
#pragma once

#include <cairo.h>

#include <functional>

#include "art/cat/cat.h"
#include "art/scenes/timing.h"
#include "data/action_table.h"

namespace tibbo::art {

// Props are painted in picture units (the stage picture's pixels, origin top left): the
// context arrives already mapped onto the canvas.
using PropPainter = std::function<void(cairo_t* cr)>;

struct ActionFrame {
  CatPose pose;
  PropPainter behind;  // between the room and the cat (a bowl on the rug, a cloud behind)
  PropPainter front;   // over the cat (cymbals, a pie, stars, claw marks)
};

// Frame `frame` of `count` (1-based, the numbering of the files). A drawing takes its
// timing from the count (see timeline_frame), so it can be drawn at any count: its first
// and last frames are the resting cat, and its keys fall at the same share of the action.
using ActionDrawing = ActionFrame (*)(int frame, int count);

// The drawing of an action (data::action::scratch, ...); null for a number without one.
ActionDrawing find_action_drawing(int action);

// The count of frames the action table gives the action. Each drawing is laid out at it (see
// timeline_frame), so the drawing's keys are the frames the pet plays and the frames
// audible_events.h places the sounds on. Throws std::out_of_range for an unknown action.
int table_frame_count(int action);

// Where frame `frame` of `count` falls on a drawing's own timeline, which runs from 1 to
// `length`. A drawing places its keys (the clash, the bite, the sneeze) in frames of the
// count it is laid out at (table_frame_count), and can be drawn at any count: frame 1
// falls on 1 and the last frame on `length`, whatever the count. At the count the drawing
// is laid out at this is the frame's own number, exactly; at twice that count less one,
// frame 2f - 1 falls exactly where frame f did.
inline double timeline_frame(int frame, int count, int length) {
  return count > 1 ? 1.0 + static_cast<double>(frame - 1) * (length - 1) / (count - 1) : 1.0;
}

}  // namespace tibbo::art
