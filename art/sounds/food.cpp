// Milk and food: the jug pouring, the tongue lapping, the crunching and chewing.
#include <algorithm>
#include <cmath>

#include "recipes.h"

namespace tibbo::sounds {

// drink, first sound: the milk flows over keys 16-44 (full from 18 to 41), but both sounds
// start 1700 ms in, at key 34: so the file opens on the glugging in full flow, the glass
// ringing higher as it fills, until the stream thins at key 41 (350 ms) and stops by key 44
// (500 ms); a last few drips after it.
Buffer milk_pour(const Timing& t) {
  const double stop = t.at(44), thin = t.at(41);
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
    const double flow = s < thin ? 1.0 : std::clamp(1.0 - (s - thin) / (stop - thin), 0.0, 1.0);
    const double n = rumble.high(noise.pink() + 0.3 * noise.white());
    out[i] = static_cast<float>(flow * (0.5 * stream(n) + 0.25 * splash(n)));
  }
  // The glugs: the jug's gulps of air, each a bubble; the filling glass raises their pitch.
  double at = 0.01;
  for (int i = 0; at < stop; ++i) {
    const double fill = at / stop;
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
// 53-65; the tongue dips at its lowest and flicks the milk up just after, at keys 53.5
// (faint, it has barely begun), 57.4, 61.3 and 64.8 (faint): 975, 1170, 1365, 1540 ms.
// Then it licks the moustache off, the tongue sweeping side to side at keys 70.2, 72.6,
// 75.0, 77.4 (1810 .. 2170 ms): softer licks.
Buffer milk_lap(const Timing& t) {
  const double length = t.at(79);
  Buffer out(static_cast<std::size_t>(samples(length)));
  struct Lap {
    double key, gain;
  };
  const Lap laps[] = {{53.5, 0.35}, {57.4, 1.0}, {61.3, 0.95}, {64.8, 0.3}};
  std::uint64_t seed = 0x1a9;
  for (const Lap& l : laps) {
    add(out, wet_smack(0.07, 0.8, seed++), t.at(l.key) - 0.01, 0.7 * l.gain);
    add(out, bubble(650, 1.2, 0.018, seed++), t.at(l.key), 0.5 * l.gain);
    add(out, bubble(1300, 0.5, 0.01, seed++), t.at(l.key) + 0.035, 0.2 * l.gain);
  }
  for (double key : {70.2, 72.6, 75.0, 77.4})
    add(out, wet_smack(0.05, 1.2, seed++), t.at(key), 0.3);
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

// eat: the head reaches the bowl at key 12 and takes the first bite (key 12.5, 125 ms);
// the jaw works on a 3.3-frame cycle and closes at keys 14.5, 17.8, 21.1, 24.4, 27.7 (224 ..
// 885 ms): crunches while the food goes (keys 13-29); then soft chews sitting up (keys
// 31.0, 34.3: 1050, 1215 ms) and a lip smack with the lick (key 35.5: 1275 ms).
Buffer eat_crunch(const Timing& t) {
  const double length = t.at(37);
  Buffer out(static_cast<std::size_t>(samples(length)));
  add(out, crunch(0.09, 1.0, 0xea0), t.at(12.5), 1.0);
  const double period = 2 * kPi / 1.9;
  std::uint64_t seed = 0xea1;
  for (double key = 12 + 1.5 * kPi / 1.9; key < 36; key += period) {
    if (key < 29)
      add(out, crunch(0.08, 0.85 + 0.1 * static_cast<double>(seed % 3), seed), t.at(key) - 0.01,
          0.9);
    else
      add(out, chew(seed), t.at(key) - 0.03, 0.6);
    ++seed;
  }
  add(out, wet_smack(0.06, 1.2, 0xea9), t.at(35.5), 0.35);
  fade(out, 0.005, 0.03);
  return out;
}

}  // namespace tibbo::sounds
