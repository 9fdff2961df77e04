// Things that hit: the cymbals, the ball and the stars, the hind feet on the rug, the pie.
#include <algorithm>
#include <cmath>

#include "art/sounds/recipes.h"

namespace tibbo::sounds {

// cymbal: the cymbals meet at key 6 (the flash), where the row's delay starts the sound:
// a brass crash, bright at first, its inharmonic partials ringing out over two seconds.
Buffer cymbal_crash(const Timing& t) {
  const double clash = std::max(0.0, t.at(audible::kCymbalClash));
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

// knockout: the ball lands on the forehead at key 6, as the sound starts: a rubbery bonk,
// and a springy boing as it bounces away (keys 6-15); the stars come in by key 9 and circle
// until key 58, gone by 66: twinkling bell notes all that while.
Buffer bonk_and_stars(const Timing& t) {
  const double impact = std::max(0.0, t.at(audible::kKnockoutBonk));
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
// The three taps of the hind foot land at keys 10, 14.5 and 18.5, each from lower than the
// one before (heights 48, 27, 14); Timing::at() places them in the sound after the row's delay.
// A soft thump on the rug: a low body note falling in pitch under a muffled brush of pile.
Buffer thumps(const Timing& t, double body_hz, double brightness, std::uint64_t seed) {
  struct Landing {
    double key, strength;
  };
  using audible::kFootLandings;
  const Landing landings[] = {
      {kFootLandings[0], 1.0}, {kFootLandings[1], 27.0 / 48}, {kFootLandings[2], 14.0 / 48}};
  const double length = t.at(kFootLandings[2]) + 0.3;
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

// pie: the pie splats into the face at key 16, as the sound starts: a heavy wet splat, a
// low thud under a burst of squelching cream, settling in a few bubbly squishes; the foil
// tin crinkles as it slides down the face (keys 17-18.5) and drops away; the head shakes at
// key 19, side to side on each frame, flinging the cream off in wet flicks with a few blobs
// plopping down after; a smack of the lips at key 20.8.
Buffer pie_cream(const Timing& t) {
  const double splat = std::max(0.0, t.at(audible::kPieSplat));
  const double shake = t.at(audible::kPieShake);
  const double frame = t.at(audible::kPieSplat + 1) - t.at(audible::kPieSplat);
  const double length = shake + 3 * frame + 0.25;
  Buffer out(static_cast<std::size_t>(samples(length)));
  Noise noise(0x91e);
  {
    // The splat: the thud of the pie's weight, and the cream bursting out round the tin
    // (noise whose band falls as it spreads, gurgling as it settles).
    Buffer hit_buffer(static_cast<std::size_t>(samples(0.35)));
    Osc thud;
    Biquad burst, body;
    body.low_pass(500, 0.8);
    for (std::size_t i = 0; i < hit_buffer.size(); ++i) {
      const double s = seconds_of(static_cast<int>(i));
      if (i % 32 == 0) burst.band_pass(600 + 2200 * std::exp(-s / 0.03), 1.3);
      const double low = hit(s, 0.002, 0.06) * thud.sine(75 + 90 * std::exp(-s / 0.015));
      const double gurgle =
          0.6 + 0.4 * std::sin(2 * kPi * (24 - 20 * s) * s + 2 * std::sin(2 * kPi * 9 * s));
      const double wet =
          hit(s, 0.0015, 0.05) * gurgle * (1.6 * burst(noise.white()) + 0.9 * body(noise.brown()));
      hit_buffer[i] = static_cast<float>(1.1 * low + wet);
    }
    fade(hit_buffer, 0.0005, 0.1);
    add(out, hit_buffer, splat);
    add(out, bubble(420, 0.9, 0.022, 1), splat + 0.07, 0.3);
    add(out, bubble(560, 0.7, 0.018, 2), splat + 0.1, 0.22);
  }
  {
    // The foil tin crinkling as it slides down and drops away.
    const double from = t.at(audible::kPieSplat + 1), to = t.at(audible::kPieSplat + 2.5);
    Buffer foil(static_cast<std::size_t>(samples(to - from)));
    Biquad band;
    band.band_pass(5200, 1.6);
    double crackle = 0.0;
    for (std::size_t i = 0; i < foil.size(); ++i) {
      if (noise.uniform() < 0.004)
        crackle = noise.range(0.4, 1.0) * (noise.uniform() < 0.5 ? -1 : 1);
      crackle *= 0.85;
      foil[i] = static_cast<float>(band(crackle));
    }
    fade(foil, 0.01, 0.03);
    add(out, foil, from, 0.3);
  }
  // The shake: a wet flick as the head swings each way, the first the hardest.
  std::uint64_t seed = 0x91f;
  for (int swing = 0; swing < 2; ++swing)
    add(out, wet_smack(0.08, 0.9, seed++), shake + swing * frame, swing == 0 ? 2.4 : 1.4);
  for (double after : {0.09, 0.13, 0.17})
    add(out, bubble(noise.range(380, 520), 0.6, 0.015, seed++), shake + after, 0.15);
  add(out, wet_smack(0.05, 1.3, seed++), t.at(audible::kPieShake + 1.8), 0.25);
  fade(out, 0.002, 0.04);
  return out;
}

}  // namespace tibbo::sounds
