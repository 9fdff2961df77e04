#include "art/scenes/actions/actions.h"
#include "art/scenes/actions/props_body.h"

namespace tibbo::art {

// The keys below are frames of the action laid out at 30 frames.
constexpr int kTimeline = 30;

// The cat's own right hind foot (on the viewer's left) lifts high, sole to the viewer, and
// taps down on the rug, raising a little dust; the cat winces, then looks down at it.
ActionFrame draw_foot_right(int frame, int count) {
  const double f = timeline_frame(frame, count, kTimeline);
  return {props::foot_tap_pose(f, true), [f](cairo_t* cr) { props::foot_tap_ripple(cr, f, true); },
          [f](cairo_t* cr) { props::foot_tap_dust(cr, f, true); }};
}

}  // namespace tibbo::art
