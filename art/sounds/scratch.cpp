// Claws on the glass.
#include <algorithm>
#include <cmath>

#include "art/sounds/recipes.h"

namespace tibbo::sounds {

// scratch: three swipes, left, right, left, each striking the glass at its key and raking
// down it for four frames: strikes at keys 25, 34 and 44, just after the row's delay starts
// the sound. Each swipe's claws tick onto the glass at the
// strike, squeal and grate to the end of the rake and stop. Four claws, each a stick-slip
// squeal at its own pitch, over a gritty scrape.
Buffer scratch_glass(const Timing& t) {
  using audible::kScratchRake;
  using audible::kScratchStrikes;
  const double length = t.at(kScratchStrikes[2] + kScratchRake) + 0.2;
  Buffer out(static_cast<std::size_t>(samples(length)));
  Noise noise(0x5c7a);
  const double claws[] = {1650, 2150, 2700, 3350};
  Osc squeal[4];
  double slip[4] = {};
  Biquad grit, glass;
  grit.band_pass(4500, 1.2);
  glass.band_pass(2400, 6.0);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double s = seconds_of(static_cast<int>(i));
    double y = 0.0;
    for (double strike : kScratchStrikes) {
      const double a = t.at(strike), b = t.at(strike + kScratchRake);
      if (s < a - 0.01 || s > b + 0.12) continue;
      const double u = std::clamp((s - a) / (b - a), 0.0, 1.0);
      const double env = std::clamp((s - a) / 0.012, 0.0, 1.0) *
                         (s <= b ? 1.0 : std::exp(-(s - b) / 0.03)) *
                         (0.7 + 0.3 * std::sin(kPi * u));
      double squeals = 0.0, catch_all = 0.0;
      for (int c = 0; c < 4; ++c) {
        // Stick-slip: the claw catches and lets go some 60 times a second.
        slip[c] += (55 + 9 * c) / static_cast<double>(kRate);
        slip[c] -= std::floor(slip[c]);
        const double grab = 0.5 + 0.5 * std::cos(2 * kPi * slip[c]);
        const double waver = 1.0 + 0.03 * std::sin(2 * kPi * (7 + 2 * c) * s + c);
        const double hz = claws[c] * (1.0 + 0.12 * u) * waver;
        squeals += grab * squeal[c].fm(hz, 2.0, 0.6);
        catch_all += 0.25 * grab;
      }
      const double scrape = grit(noise.white());
      const double tick = hit(s - a, 0.0005, 0.006) * glass(noise.white()) * 4.0;
      // The grit comes in bursts as the claws catch.
      y += env * (0.45 * squeals + 0.55 * scrape * (0.3 + 0.7 * catch_all)) + tick;
    }
    out[i] = static_cast<float>(y);
  }
  fade(out, 0.004, 0.03);
  return out;
}

}  // namespace tibbo::sounds
