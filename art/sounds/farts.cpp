// Three comic farts. The sound starts at the row's delay in data/action_table.cpp, while the
// cat sits stiffly; the fart comes with the little hop at key 7, as the cloud bursts out from
// under the cat; the cloud keeps growing to key 15, and each fart lasts about as long as it
// grows.
#include <algorithm>
#include <cmath>

#include "art/sounds/recipes.h"

namespace tibbo::sounds {

namespace {
// A lip-buzz: a raw pulse train with strong jitter, flapping amplitude and a low, wide
// resonance, plus breath noise.
struct Buzz {
  Voice::Shape pitch, loud, flap_hz;
  double resonance, breath;
};
Buffer buzz(const Buzz& b, double length, std::uint64_t seed) {
  Buffer out(static_cast<std::size_t>(samples(length)));
  Noise noise(seed);
  FormantBank cavity(2);
  cavity.set(0, {b.resonance, 1.5, 1.0});
  cavity.set(1, {b.resonance * 2.8, 3.0, 0.4});
  Biquad low;
  low.low_pass(1800, 0.7);
  double phase = 0.0, period_jitter = 0.0, flap = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double s = seconds_of(static_cast<int>(i));
    phase += b.pitch(s) * (1.0 + period_jitter) / kRate;
    if (phase >= 1.0) {
      phase -= 1.0;
      period_jitter = 0.12 * noise.white();
    }
    flap += b.flap_hz(s) / kRate;
    const double flutter = 0.55 + 0.45 * std::sin(2 * kPi * flap);
    const double pulse = phase < 0.3 ? std::sin(kPi * phase / 0.3) : 0.0;
    const double source = pulse + b.breath * noise.white();
    out[i] = static_cast<float>(b.loud(s) * flutter * low(cavity(source) + 0.3 * source));
  }
  fade(out, 0.004, 0.02);
  return out;
}
}  // namespace

namespace {
// A fart made from the start of its file, placed on the hop.
Buffer on_the_hop(const Timing& t, const Buffer& fart) {
  const double hop = std::max(0.0, t.at(audible::kFartHop));
  Buffer out(fart.size() + static_cast<std::size_t>(samples(hop)));
  add(out, fart, hop);
  return out;
}
}  // namespace

// The classic: a full "pfffrrrt", the pitch sagging, ending on a little squeak.
Buffer fart_one(const Timing& t) {
  return on_the_hop(t, buzz({Curve{{0.0, 105}, {0.35, 88}, {0.5, 76}, {0.56, 150}},
                             Curve{{0.0, 0.6}, {0.04, 1.0}, {0.45, 0.8}, {0.58, 0.0}},
                             Curve{{0.0, 14}, {0.5, 22}}, 240, 0.25},
                            0.6, 0xfa01));
}

// A quick double: "prrp-prrt", higher and tighter.
Buffer fart_two(const Timing& t) {
  Buffer out(static_cast<std::size_t>(samples(0.55)));
  add(out,
      buzz({Curve{{0.0, 170}, {0.16, 150}}, Curve{{0.0, 0.9}, {0.12, 0.9}, {0.17, 0.0}},
            Curve{{0.0, 30}}, 380, 0.15},
           0.18, 0xfa02),
      0.0);
  add(out,
      buzz({Curve{{0.0, 150}, {0.2, 190}, {0.28, 120}}, Curve{{0.0, 0.8}, {0.22, 0.9}, {0.3, 0.0}},
            Curve{{0.0, 26}, {0.3, 16}}, 330, 0.2},
           0.31, 0xfa03),
      0.22);
  return on_the_hop(t, out);
}

// A long squeaky one, sliding down from a whistle to a sputter.
Buffer fart_three(const Timing& t) {
  return on_the_hop(t, buzz({Curve{{0.0, 320}, {0.25, 240}, {0.55, 110}, {0.75, 70}},
                             Curve{{0.0, 0.7}, {0.3, 0.8}, {0.6, 1.0}, {0.78, 0.0}},
                             Curve{{0.0, 6}, {0.4, 12}, {0.7, 30}}, 450, 0.3},
                            0.8, 0xfa04));
}

}  // namespace tibbo::sounds
