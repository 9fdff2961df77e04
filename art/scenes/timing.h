// The timing curves the actions are keyed with, and the sounds follow the drawings by, so
// that a key means the same in both: in frames, the frame `t` last.
#pragma once

#include <cmath>
#include <initializer_list>

namespace tibbo::art {

// 0 .. 1 with a smooth start and end as t goes from a to b (clamped outside), and up over
// [a, b], holding, back down over [c, d].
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

}  // namespace tibbo::art
