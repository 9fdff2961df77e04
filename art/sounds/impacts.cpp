// Things that hit: the cymbals, the ball and the stars, the hind feet on the rug, the pie.
#include <algorithm>
#include <cmath>

#include "recipes.h"

namespace tibbo::sounds {

// cymbal: the cymbals meet at key 6 (the flash), which is where the sound starts (0 ms):
// a brass crash, bright at first, its inharmonic partials ringing out over two seconds.
Buffer cymbal_crash(const Timing& t) {
  const double clash = std::max(0.0, t.at(6));
  const double length = clash + 2.2;
  Buffer crash(static_cast<std::size_t>(samples(2.2)));
  Noise noise(0xc1a5);
  // A cloud of partials, higher ones dying faster.
  struct Partial {
    double hz, decay, gain;
    Osc osc;
  };
  std::vector<Partial> partials;
  for (int i = 0; i < 60; ++i) {
    const double hz = 340.0 * std::pow(2.0, noise.range(0.0, 4.7));
    partials.push_back({hz, 0.25 + 1.3 * noise.uniform() * (2000.0 / (hz + 1500.0)),
                        noise.range(0.4, 1.0) / std::sqrt(hz / 400.0), Osc{noise.uniform(), 0.0}});
  }
  // Metallic ring: square waves at unrelated frequencies, as struck brass rattles.
  const double squares[] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
  double square_phase[6] = {};
  Biquad sizzle_high, sizzle_band, noise_high;
  sizzle_high.high_pass(3000, 0.7);
  sizzle_band.band_pass(7500, 0.9);
  noise_high.high_pass(2500, 0.7);
  for (std::size_t i = 0; i < crash.size(); ++i) {
    const double s = seconds_of(static_cast<int>(i));
    double tone = 0.0;
    for (Partial& p : partials) tone += p.gain * hit(s, 0.001, p.decay) * p.osc.sine(p.hz);
    double ring = 0.0;
    for (int k = 0; k < 6; ++k) {
      square_phase[k] += squares[k] * 2.7 / kRate;
      square_phase[k] -= std::floor(square_phase[k]);
      ring += square_phase[k] < 0.5 ? 1.0 : -1.0;
    }
    const double sizzle = sizzle_band(sizzle_high(ring)) * hit(s, 0.001, 0.5);
    const double wash =
        noise_high(noise.white()) * (hit(s, 0.0005, 0.09) + 0.25 * hit(s, 0.0, 0.7));
    crash[i] = static_cast<float>(0.05 * tone + 0.25 * sizzle + 0.7 * wash);
  }
  reverb(crash, 0.78, 0.35, 0.25);
  Buffer out(static_cast<std::size_t>(samples(length)));
  add(out, crash, clash);
  fade(out, 0.001, 0.35);
  return out;
}

// knockout: the ball lands on the forehead at key 6 (0 ms): a rubbery bonk, and a springy
// boing as it bounces away (keys 6-15); the stars come in by key 9 (150 ms) and circle until
// key 58 (2.6 s), gone by 66 (3.0 s): twinkling bell notes all that while.
Buffer bonk_and_stars(const Timing& t) {
  const double impact = std::max(0.0, t.at(6));
  const double length = t.at(66) + 0.2;
  Buffer out(static_cast<std::size_t>(samples(length)));
  Noise noise(0xb0c);
  {
    Buffer bonk(static_cast<std::size_t>(samples(0.5)));
    Osc body, spring;
    Biquad knock;
    knock.band_pass(1400, 2.0);
    for (std::size_t i = 0; i < bonk.size(); ++i) {
      const double s = seconds_of(static_cast<int>(i));
      const double thud = hit(s, 0.001, 0.07) * body.sine(170 + 260 * std::exp(-s / 0.02));
      const double click = hit(s, 0.0005, 0.008) * knock(noise.white());
      const double boing =
          hit(s - 0.02, 0.01, 0.16) *
          spring.fm(330 + 90 * std::sin(2 * kPi * 14 * s) * std::exp(-s / 0.2), 1.5, 1.2);
      bonk[i] = static_cast<float>(1.0 * thud + 0.9 * click + 0.35 * boing);
    }
    fade(bonk, 0.0005, 0.15);
    add(out, bonk, impact);
  }
  // The stars' notes: a high pentatonic, drawn at random, each a little bell.
  const double scale[] = {1568, 1760, 2093, 2349, 2637, 3136, 3520, 4186};
  const double from = t.at(8), to = t.at(62);
  Buffer twinkle(out.size(), 0.0f);
  for (double at = from; at < to; at += noise.range(0.06, 0.13)) {
    const double hz = scale[static_cast<int>(noise.uniform() * 8) % 8];
    const double circling = std::clamp((at - from) / 0.25, 0.0, 1.0) *
                            std::clamp((t.at(66) - at) / (t.at(66) - t.at(56)), 0.0, 1.0);
    Buffer bell(static_cast<std::size_t>(samples(0.4)));
    Osc a, b;
    for (std::size_t i = 0; i < bell.size(); ++i) {
      const double s = seconds_of(static_cast<int>(i));
      bell[i] = static_cast<float>(hit(s, 0.002, 0.09) * (a.sine(hz) + 0.3 * b.sine(hz * 2.76)));
    }
    fade(bell, 0.001, 0.1);
    add(twinkle, bell, at, 0.22 * circling * noise.range(0.6, 1.0));
  }
  reverb(twinkle, 0.82, 0.2, 0.4);
  add(out, twinkle, 0.0);
  out.resize(static_cast<std::size_t>(samples(length)));
  fade(out, 0.001, 0.15);
  return out;
}

namespace {
// The three taps of the hind foot land at keys 10, 14.5 and 18.5, each lower than the one
// before (heights 48, 27, 14): at 300 ms delay that is 200, 425 and 625 ms into the sound.
// A soft thump on the rug: a low body note falling in pitch under a muffled brush of pile.
Buffer thumps(const Timing& t, double body_hz, double brightness, std::uint64_t seed) {
  struct Landing {
    double key, strength;
  };
  const Landing landings[] = {{10, 1.0}, {14.5, 27.0 / 48}, {18.5, 14.0 / 48}};
  const double length = t.at(18.5) + 0.3;
  Buffer out(static_cast<std::size_t>(samples(length)));
  Noise noise(seed);
  for (const Landing& l : landings) {
    Buffer thump(static_cast<std::size_t>(samples(0.25)));
    Osc osc;
    Biquad pile, dust, soft;
    soft.low_pass(1400 * brightness, 0.7);
    pile.low_pass(500 * brightness, 0.8);
    dust.band_pass(2500 * brightness, 1.2);
    const double hz = body_hz * (0.9 + 0.2 * l.strength);
    for (std::size_t i = 0; i < thump.size(); ++i) {
      const double s = seconds_of(static_cast<int>(i));
      const double body = hit(s, 0.003, 0.05) * osc.sine(hz * (1.0 + 0.8 * std::exp(-s / 0.012)));
      const double rug = hit(s, 0.002, 0.03) * pile(noise.white()) * 2.0;
      const double puff = hit(s, 0.004, 0.025) * dust(noise.white()) * 0.25;
      thump[i] = static_cast<float>(soft(body + rug + puff));
    }
    fade(thump, 0.001, 0.05);
    add(out, thump, t.at(l.key) - 0.003, l.strength);
  }
  fade(out, 0.005, 0.03);
  return out;
}
}  // namespace

// foot-left: the foot on the viewer's right; a rounder, heavier thump.
Buffer foot_left_thumps(const Timing& t) { return thumps(t, 78, 0.9, 0xf003); }
// foot-right: the foot on the viewer's left; a little higher and brighter.
Buffer foot_right_thumps(const Timing& t) { return thumps(t, 96, 1.25, 0xf004); }

// pie: the pie hits at key 5, but its sound starts 800 ms in, at key 16, when the tin has
// already dropped away. So the sound is what the frames show from then: the cream running
// and melting off the face (keys 16-20, 0-200 ms), a wet squelch as it slides, the tongue
// licking the lips where the mouth shifts (keys 17.2 and 19.3: 61, 166 ms) and two drips of
// cream plopping down (about 110 and 240 ms).
Buffer pie_cream(const Timing& t) {
  const double start = std::max(0.0, t.at(16));
  const double length = std::max(start, t.at(20)) + 0.25;
  Buffer out(static_cast<std::size_t>(samples(length)));
  Noise noise(0x91e);
  Biquad sweep, body;
  body.low_pass(400, 0.7);
  const double slide = t.at(20) - start;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double s = seconds_of(static_cast<int>(i)) - start;
    if (s < 0.0) continue;
    if (i % 32 == 0) sweep.band_pass(500 + 900 * std::min(1.0, s / slide), 2.5);
    // The squelch: gurgling noise that fades as the cream runs off.
    const double gurgle =
        0.55 + 0.45 * std::sin(2 * kPi * (18 + 10 * s) * s + 3 * std::sin(2 * kPi * 7 * s));
    const double env = hit(s, 0.01, slide * 0.6);
    out[i] =
        static_cast<float>(env * gurgle * (1.4 * sweep(noise.white()) + 0.7 * body(noise.brown())));
  }
  for (double key : {17.23, 19.33})
    if (t.at(key) >= 0)
      add(out, wet_smack(0.07, 1.1, static_cast<std::uint64_t>(key * 13)), t.at(key),
          key < 18 ? 0.5 : 0.3);
  add(out, bubble(520, 0.8, 0.02, 1), start + 0.11, 0.25);
  add(out, bubble(640, 0.7, 0.018, 2), start + 0.24, 0.18);
  fade(out, 0.006, 0.04);
  return out;
}

}  // namespace tibbo::sounds
