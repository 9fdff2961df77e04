#include <algorithm>
#include <cmath>
#include <vector>

#include "art/paint/brush.h"
#include "art/scenes/actions/actions.h"
#include "art/scenes/actions/props.h"
#include "art/scenes/audible_events.h"

namespace tibbo::art {
namespace {

// Four scratches in the glass of the screen from `from` to `to` (the middle claw's path),
// drawn up to `drawn` (0 .. 1) of their length; `spread` is the gap between claws.
void claw_marks(cairo_t* cr, Point from, Point to, double drawn, double spread, double alpha) {
  if (drawn <= 0.0 || alpha <= 0.0) return;
  const Point d = to - from;
  const double len = std::hypot(d.x, d.y);
  const Point n{-d.y / len, d.x / len};
  for (int k = 0; k < 4; ++k) {
    const double side = k - 1.5;
    const double t0 = 0.04 * std::abs(side) + (k == 3 ? 0.08 : 0.0);
    const double t1 = t0 + (1.0 - 0.1 * std::abs(side) - t0) * drawn;
    std::vector<Point> line;
    for (int i = 0; i <= 10; ++i) {
      const double t = t0 + (t1 - t0) * i / 10.0;
      const double bow = 3.0 * std::sin(M_PI * t) + 0.8 * std::sin(7.0 * t + k);
      line.push_back(from + d * t + n * (side * spread * (1.0 - 0.15 * t) + bow));
    }
    const double w = 4.2 - 0.5 * std::abs(side);
    // The groove catches shadow on one side and light on the other.
    set_rgb(cr, 0x2a2220, 0.45 * alpha);
    brush_path(cr, line,
               [w](double t) { return 0.3 + w * std::sin(M_PI * std::clamp(t, 0.0, 1.0)); });
    cairo_fill(cr);
    std::vector<Point> lit;
    lit.reserve(line.size());
    for (const Point& p : line) lit.push_back(p + Point{-0.9, -0.7});
    set_rgb(cr, 0xfdfbf6, 0.9 * alpha);
    brush_path(cr, lit,
               [w](double t) { return 0.3 + 0.55 * w * std::sin(M_PI * std::clamp(t, 0.0, 1.0)); });
    cairo_fill(cr);
    // Chipped glass glints along the scratch.
    set_rgb(cr, 0xffffff, 0.5 * alpha);
    brush_path(cr, lit,
               [w](double t) { return 0.15 + 0.3 * w * std::sin(M_PI * std::clamp(t, 0.0, 1.0)); });
    cairo_fill(cr);
  }
}

// The keys below are frames of the action at the table's count.
const int kTimeline = table_frame_count(data::action::scratch);

// One swipe of a front paw at the glass: raised from rest to `start`, raked down to `end`,
// lowered back. Offsets are from the paw's resting place; times are frames.
struct Swipe {
  bool left;
  double raise, strike, rake, lower, rest;  // frames where each part begins / ends
  double start_dx, start_dy, end_dx, end_dy;
  double start_angle, end_angle;
};

// The strikes are where the claws are heard on the glass (audible_events.h). The sound
// starts just before the first, so the cat spends the frames before it rearing up and taking
// aim, the first paw slowly drawn back.
using audible::kScratchRake;
using audible::kScratchStrikes;
constexpr double kLower = kScratchRake + 2;  // from the strike to lowering the paw
constexpr Swipe kSwipes[] = {
    {true, 13, kScratchStrikes[0], kScratchStrikes[0] + kScratchRake, kScratchStrikes[0] + kLower,
     36, -12, -176, 44, 24, -25, 10},
    {false, 27, kScratchStrikes[1], kScratchStrikes[1] + kScratchRake, kScratchStrikes[1] + kLower,
     46, 22, -170, -34, 34, 25, -10},
    {true, 36, kScratchStrikes[2], kScratchStrikes[2] + kScratchRake, kScratchStrikes[2] + kLower,
     55, 42, -184, 96, 14, -20, 12},
};

// Where the swipe has the paw at frame f (the base paw outside the swipe).
PawPose swipe_paw(const Swipe& s, double f) {
  PawPose paw;
  const double up = ease(s.raise, s.strike, f) * (1.0 - ease(s.lower, s.rest, f));
  const double rake = ease(s.strike, s.rake, f);
  paw.dx = up * (s.start_dx + (s.end_dx - s.start_dx) * rake);
  paw.dy = up * (s.start_dy + (s.end_dy - s.start_dy) * rake);
  paw.angle = up * (s.start_angle + (s.end_angle - s.start_angle) * rake);
  paw.reach = up;
  paw.claws = ease(s.raise + 3, s.strike, f) * (1.0 - ease(s.lower + 2, s.rest, f));
  return paw;
}

CatPose scratch_pose(double f) {
  CatPose p;
  const double rear = envelope(1, 9, 47, 55, f);
  p.squash = -0.1 * rear;
  p.head_dy = -6 * rear;
  p.ear_left.flatten = p.ear_right.flatten = 0.4 * rear;
  p.eye_left.open = p.eye_right.open = 1.0 - 0.3 * rear;
  p.pupil = 0.3 + 0.4 * rear;
  p.mouth.open = 0.28 * rear;
  p.mouth.smile = -0.6 * rear;
  p.whisker_twitch = 0.5 * rear;
  p.tail.swing = -12 * rear;
  for (const Swipe& s : kSwipes) {
    if (f < s.raise || f > s.rest) continue;
    (s.left ? p.paw_left : p.paw_right) = swipe_paw(s, f);
  }
  return p;
}

// The middle of the claw tips, below the reaching paw's centre.
Point claw_tip(const CatPose& pose, bool left) {
  return props::paw_point(pose, left) + Point{0, 34};
}

}  // namespace

// The cat rears up and rakes the glass with its claws, left, right, left; four scratches
// stay on the screen after each swipe and fade as the cat sits down again.
ActionFrame draw_scratch(int frame, int count) {
  const double f = timeline_frame(frame, count, kTimeline);
  ActionFrame out{scratch_pose(f), {}, {}};
  struct Marks {
    Point from, to;
    double drawn;
  };
  std::vector<Marks> marks;
  for (const Swipe& s : kSwipes) {
    const double drawn = ease(s.strike, s.rake, f);
    if (drawn <= 0.0) continue;
    marks.push_back(
        {claw_tip(scratch_pose(s.strike), s.left), claw_tip(scratch_pose(s.rake), s.left), drawn});
  }
  const double alpha = 1.0 - ease(48, 55, f);
  if (!marks.empty() && alpha > 0.0)
    out.front = [marks, alpha](cairo_t* cr) {
      for (const Marks& m : marks) claw_marks(cr, m.from, m.to, m.drawn, 13.0, alpha);
    };
  return out;
}

}  // namespace tibbo::art
