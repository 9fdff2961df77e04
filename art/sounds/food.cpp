// Milk and food: the jug pouring, the tongue lapping, the crunching and chewing.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "art/sounds/recipes.h"

namespace tibbo::sounds {

// drink, first sound: both sounds start at the row's delay (data/action_table.cpp), as the
// jug, tipped over the glass, lets the milk go (key 34.5): the glugging in full flow, the
// glass ringing higher as it fills, until the stream thins at key 47 and stops by key 50 as
// the jug tips back; a last few drips after it.
Buffer milk_pour(const Timing& t) {
  using audible::kDrinkPour;
  const double start = std::max(0.0, t.at(kDrinkPour - 0.5));
  const double full = t.at(kDrinkPour + 0.5), stop = t.at(50), thin = t.at(47);
  const double length = stop + 0.3;
  Buffer out(static_cast<std::size_t>(samples(length)));
  Noise noise(0x3117);
  Biquad stream, splash;
  OnePole rumble;  // what the stream loses below it
  rumble.set_cutoff(150);
  stream.band_pass(900, 1.2);
  splash.band_pass(2600, 1.5);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double s = seconds_of(static_cast<int>(i));
    const double flow = std::clamp((s - start) / (full - start), 0.0, 1.0) *
                        std::clamp(1.0 - (s - thin) / (stop - thin), 0.0, 1.0);
    const double n = rumble.high(noise.pink() + 0.3 * noise.white());
    out[i] = static_cast<float>(flow * (0.5 * stream(n) + 0.25 * splash(n)));
  }
  // The glugs: the jug's gulps of air, each a bubble; the filling glass raises their pitch.
  double at = t.at(kDrinkPour);
  for (int i = 0; at < stop; ++i) {
    const double fill = (at - start) / (stop - start);
    const double flow = at < thin ? 1.0 : 1.0 - (at - thin) / (stop - thin);
    add(out, bubble(260 + 220 * fill + 30 * noise.white(), 1.5, 0.03, 100 + i), at, 0.6 * flow);
    add(out, bubble(700 + 500 * fill + 80 * noise.white(), 1.0, 0.012, 200 + i), at + 0.02,
        0.25 * flow);
    at += noise.range(0.075, 0.11);
  }
  for (double drip : {0.06, 0.15, 0.27})
    add(out, bubble(900 + 300 * drip, 0.6, 0.012, 300), stop + drip, 0.18);
  fade(out, 0.02, 0.03);
  return out;
}

// drink, second sound (started with the first): the cat bends down and laps over keys
// 56-67, the tongue flicking milk up out of the glass at keys 58, 61.5 and 65. Then it licks
// the moustache off, the tongue sweeping to one side and the other at keys 72, 74.5 and 77:
// softer licks.
Buffer milk_lap(const Timing& t) {
  using audible::kDrinkLaps;
  using audible::kDrinkLicks;
  const double length = t.at(kDrinkLicks[2]) + 0.15;
  Buffer out(static_cast<std::size_t>(samples(length)));
  const double gains[] = {0.8, 1.0, 0.7};
  std::uint64_t seed = 0x1a9;
  for (std::size_t i = 0; i < std::size(kDrinkLaps); ++i) {
    const double at = t.at(kDrinkLaps[i]), gain = gains[i];
    add(out, wet_smack(0.07, 0.8, seed++), at - 0.01, 0.7 * gain);
    add(out, bubble(650, 1.2, 0.018, seed++), at, 0.5 * gain);
    add(out, bubble(1300, 0.5, 0.01, seed++), at + 0.035, 0.2 * gain);
  }
  for (double key : kDrinkLicks) add(out, wet_smack(0.05, 1.2, seed++), t.at(key), 0.3);
  fade(out, 0.01, 0.03);
  return out;
}

namespace {
// One crunch: a burst of tiny cracks, dense at first, through a bright band.
Buffer crunch(double length, double brightness, std::uint64_t seed) {
  Buffer out(static_cast<std::size_t>(samples(length)));
  Noise noise(seed);
  Biquad band, low;
  band.band_pass(2800 * brightness, 0.9);
  low.low_pass(700, 0.7);
  double crack = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double s = seconds_of(static_cast<int>(i));
    const double density = 0.004 * hit(s, 0.002, length * 0.35);
    if (noise.uniform() < density) crack = noise.range(0.5, 1.0) * (noise.uniform() < 0.5 ? -1 : 1);
    crack *= 0.93;
    const double jaw = hit(s, 0.003, 0.02) * low(noise.white());
    out[i] = static_cast<float>(band(crack + 0.15 * noise.white() * hit(s, 0.0, 0.02)) * 3.0 + jaw);
  }
  fade(out, 0.0005, 0.02);
  return out;
}
// One soft chew: muffled, wet, low.
Buffer chew(std::uint64_t seed) {
  Buffer out(static_cast<std::size_t>(samples(0.12)));
  Noise noise(seed);
  Biquad low;
  low.low_pass(650, 1.2);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double s = seconds_of(static_cast<int>(i));
    out[i] = static_cast<float>(adsr(s, 0.02, 0.03, 0.5, 0.02, 0.04) * low(noise.white()) * 1.6);
  }
  fade(out, 0.002, 0.01);
  return out;
}
}  // namespace

// eat: the head reaches the bowl and takes the first bite at key 12.5; then the jaw closes
// on the food every 3.3 frames, at keys 14.5, 17.8, 21.1, 24.4 and 27.7: crunches while bent
// over the bowl; then soft chews sitting up (keys 31.0 and 34.3) and a lip smack with the
// lick (key 36.5).
Buffer eat_crunch(const Timing& t) {
  using audible::kEatJawCloses;
  const double length = t.at(38);
  Buffer out(static_cast<std::size_t>(samples(length)));
  add(out, crunch(0.09, 1.0, 0xea0), t.at(audible::kEatBite), 1.0);
  std::uint64_t seed = 0xea1;
  for (std::size_t i = 0; i < std::size(kEatJawCloses); ++i) {
    const double at = t.at(kEatJawCloses[i]);
    if (i < audible::kEatCrunches)
      add(out, crunch(0.08, 0.85 + 0.1 * static_cast<double>(seed % 3), seed), at - 0.01, 0.9);
    else
      add(out, chew(seed), at - 0.02, 0.7);
    ++seed;
  }
  add(out, wet_smack(0.06, 1.2, 0xea9), t.at(audible::kEatLipLick), 0.8);
  fade(out, 0.005, 0.03);
  return out;
}

}  // namespace tibbo::sounds
