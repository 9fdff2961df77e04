// One frame of an action's flip-book, as a pose of the cat and the props drawn behind it
// and in front of it. Actions start from the base pose and end back in it, so
// nothing jumps between the idle blink and an action.
#pragma once

#include <cairo.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <string_view>

#include "art/cat/cat.h"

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

// The drawing of an action, by the action's name ("scratch", "angry-tail", ...);
// null for a name without one.
ActionDrawing find_action_drawing(std::string_view action_name);

// The timing curves every action is keyed with, in frames, the frame `t` last: 0 .. 1 with a
// smooth start and end as t goes from a to b (clamped outside), and up over [a, b], holding,
// back down over [c, d].
inline double ease(double a, double b, double t) {
  if (b <= a) return t >= b ? 1.0 : 0.0;
  const double u = t <= a ? 0.0 : t >= b ? 1.0 : (t - a) / (b - a);
  return u * u * (3.0 - 2.0 * u);
}
inline double envelope(double a, double b, double c, double d, double t) {
  return ease(a, b, t) * (1.0 - ease(c, d, t));
}

// Eases through keyframes (frame, value) sorted by frame: ease() between neighbours, flat
// before the first and after the last.
struct Key {
  double frame, value;
};
inline double keyed(std::initializer_list<Key> keys, double t) {
  const Key* prev = keys.begin();
  if (t <= prev->frame) return prev->value;
  for (const Key* k = keys.begin() + 1; k != keys.end(); ++k) {
    if (t <= k->frame)
      return prev->value + (k->value - prev->value) * ease(prev->frame, k->frame, t);
    prev = k;
  }
  return prev->value;
}

// A raised-cosine bump: 1 at `centre`, 0 from `half` either side of it on.
inline double bump(double centre, double half, double t) {
  const double d = (t - centre) / half;
  return d > -1.0 && d < 1.0 ? 0.5 + 0.5 * std::cos(d * M_PI) : 0.0;
}

// Where frame `frame` of `count` falls on a drawing's own timeline, which runs from 1 to
// `length`. A drawing places its keys (the clash, the bite, the sneeze) in frames of the
// count it was laid out at, and is played at whatever count the action table asks for:
// frame 1 falls on 1 and the last frame on `length`, whatever the count. At the count
// the drawing was laid out at this is the frame's own number, exactly; at twice that
// count less one, frame 2f - 1 falls exactly where frame f did.
inline double timeline_frame(int frame, int count, int length) {
  return count > 1 ? 1.0 + static_cast<double>(frame - 1) * (length - 1) / (count - 1) : 1.0;
}

}  // namespace tibbo::art
