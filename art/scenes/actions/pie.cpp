// A cream pie in the face: the cat hears something off to the left and peers at it, the pie
// comes flying in and splats onto the face, the foil tin clings a moment, slides down and
// drops away, and the cat shakes its head, flinging the cream off, and licks its lips.
// The splat is on frame 16, where its sound starts (800 ms); the head shake is heard too.
#include <algorithm>
#include <cmath>

#include "art/scenes/actions/actions.h"
#include "art/scenes/actions/props_face.h"
#include "art/scenes/audible_events.h"

namespace tibbo::art {

// The keys below are frames of the action laid out at 22 frames.
constexpr int kTimeline = 22;

ActionFrame draw_pie(int frame, int count) {
  ActionFrame out;
  if (frame >= count) return out;
  const double f = timeline_frame(frame, count, kTimeline);
  constexpr double kHit = audible::kPieSplat;
  constexpr double kShake = audible::kPieShake;
  constexpr double kFlight = 5.0;  // frames from the pie coming into sight to the splat

  const double notice = envelope(2, 5, kHit - 1, kHit, f);
  const double brace = envelope(kHit - 3, kHit - 1, kHit, kHit + 1, f);
  const double recoil = envelope(kHit - 0.6, kHit, kHit + 1, kHit + 3, f);
  const double messy = envelope(kHit - 0.5, kHit, kShake, kShake + 2.5, f);
  const double shake = envelope(kShake - 1, kShake, kShake + 1, kShake + 2, f);
  const double eyes_clear = ease(kShake - 0.5, kShake + 1, f);
  const double lick = envelope(kShake + 1, kShake + 1.8, kShake + 2.2, kShake + 2.9, f);

  CatPose& p = out.pose;
  // Something off to the left: ears turn to it, a puzzled tilt, a peer; then wide eyes.
  p.gaze_x = -0.7 * notice - 0.2 * brace;
  p.pupil = 0.3 + 0.2 * notice + 0.35 * brace;
  p.ear_left.angle = -10.0 * notice;
  p.ear_left.perk = 0.6 * notice * (1.0 - brace);
  p.head_tilt = -4.0 * notice * (1.0 - brace) + 6.0 * recoil +
                9.0 * shake * std::cos(M_PI * (f - kShake));  // side to side on each frame
  p.head_dy = -6.0 * recoil + 2.0 * messy;
  p.head_dx = 5.0 * recoil + 3.0 * shake * std::cos(M_PI * (f - kShake));
  p.lean = 2.5 * recoil;
  p.squash = 0.04 * recoil;
  p.ear_left.flatten = p.ear_right.flatten = std::max({0.5 * brace, 0.8 * recoil, 0.45 * messy});
  const double hidden = f >= kHit ? 1.0 - eyes_clear : 0.0;
  p.eye_left.open = p.eye_right.open = (1.0 - hidden) * (1.0 - 0.35 * messy) * (1.0 - 0.7 * shake);
  p.eye_left.squint = p.eye_right.squint = std::max(0.6 * hidden, shake);
  p.whisker_twitch = -0.7 * messy + 0.4 * brace;
  p.mouth.smile = -0.35 * messy;
  p.mouth.tongue = 0.8 * lick;
  p.mouth.shift = 0.7 * lick * std::sin((f - kShake - 1) * 2.5);

  const CatPose pose = p;
  const double cream = 1.0 - ease(kShake - 0.5, kShake + 1.5, f);
  const double drip = ease(kHit + 0.5, kShake, f);
  const double flung = (f - (kShake - 0.5)) / 3.0;
  if (f >= kHit) {
    // Where the tin is: stuck on, sliding down the face, then dropping away.
    const double slide = 36.0 * ease(kHit + 0.5, kHit + 2, f);
    const double fall = std::max(0.0, f - (kHit + 1.5));
    const bool tin = fall < 3.5;
    Point tin_at = face::head_point(pose, {160, 162 + slide});
    tin_at = tin_at + Point{-8.0 * fall, 14.0 * fall * fall};
    const double tin_turn = -12.0 * fall * fall;
    const double splat = 1.0 - 0.5 * ease(kHit, kHit + 2, f);
    out.front = [pose, cream, drip, eyes_clear, tin, tin_at, tin_turn, splat, flung](cairo_t* cr) {
      face::paint_face_cream(cr, pose, cream, drip, eyes_clear);
      face::paint_flung_cream(cr, pose, flung);
      if (tin) face::paint_pie_back(cr, tin_at, 54, tin_turn, splat);
    };
  } else if (f > kHit - kFlight) {
    // In flight from the left, turning its cream towards the face.
    const double u = (f - (kHit - kFlight)) / kFlight;
    const Point at{lerp(-90.0, 118.0, u), lerp(250.0, 172.0, u) - 30.0 * std::sin(M_PI * u)};
    const double turn = lerp(-10.0, 70.0, u * u);
    const double scale = lerp(1.75, 1.45, u);
    out.front = [at, turn, scale](cairo_t* cr) { face::paint_pie_side(cr, at, scale, turn); };
  }
  return out;
}

}  // namespace tibbo::art
