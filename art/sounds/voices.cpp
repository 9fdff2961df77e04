// The cat's voice: hiss and growl, purr, sneeze, the complaining mew, babble and the yawn.
// Voiced parts are cat_voice: a glottal pulse train through a formant bank, with pitch,
// mouth and breath following the frames.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "art/scenes/timing.h"
#include "art/sounds/recipes.h"
#include "data/action_table.h"

namespace tibbo::sounds {

namespace {
// The drawings' timing curves, so the voice opens and shuts as the mouth is drawn.
using art::ease;
using art::envelope;

// The frame shown at `seconds` into the file (near enough the inverse of Timing::at).
double key_at(const Timing& t, double seconds) {
  return (seconds * 1000.0 + t.delay_ms) / data::frameIntervalMs;
}
}  // namespace

// angry-tail: the sound starts at the row's delay (data/action_table.cpp) and the mouth snaps
// open on the hiss over keys 9.5-11, stays open to 15 and shuts by 20. The growl under it
// lasts as long as the crossness: full to key 19, gone by key 26, as the fur smooths down.
Buffer angry_hiss(const Timing& t) {
  const double length = t.at(26) + 0.05;
  Buffer out(static_cast<std::size_t>(samples(length)));
  Noise noise(0xa9a1);
  Biquad high, sharp, spit;
  high.high_pass(2200, 0.7);
  sharp.band_pass(4200, 2.5);
  spit.band_pass(7000, 2.0);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double s = seconds_of(static_cast<int>(i));
    const double k = key_at(t, s);
    const double hiss = envelope(audible::kAngryHiss - 1, audible::kAngryHiss + 0.5, 15, 20, k);
    const double n = high(noise.white());
    const double shaped = 0.5 * n + sharp(n) * 1.4 + spit(n) * 0.8;
    // A little spit flutter, as a real hiss has.
    const double flutter = 0.85 + 0.15 * std::sin(2 * kPi * 31 * s + 2 * noise.white() * 0.1);
    out[i] = static_cast<float>(hiss * flutter * shaped);
  }
  // The growl: low rough voice, mouth nearly shut and round, its loudness pulsing.
  Voice growl{[](double s) { return 104 + 12 * std::sin(2 * kPi * 2.3 * s); },
              [&t](double s) {
                const double k = key_at(t, s);
                return envelope(1, 6, 19, 26, k) * (0.75 + 0.25 * std::sin(2 * kPi * 23 * s));
              },
              [](double) { return 0.25; },
              [](double) { return 0.7; },
              [](double) { return 0.25; },
              0.9};
  add(out, cat_voice(growl, length, 0x6a0), 0.0, 2.6);
  fade(out, 0.008, 0.03);
  return out;
}

// happy: the purr lasts the whole action, heard from key 1 as the head leans in; the mood
// eases in over keys 1-7 and out over 23-30, and the chest breathes on a 9-frame cycle:
// breathing in while it rises (quieter, a little higher), out while it falls.
Buffer purr(const Timing& t) {
  const double length = t.at(30) + 0.02;
  Buffer out(static_cast<std::size_t>(samples(length)));
  Noise noise(0x9022);
  FormantBank chest(3);
  chest.set(0, {220, 2.0, 1.0});
  chest.set(1, {620, 3.0, 0.6});
  chest.set(2, {1400, 4.0, 0.25});
  Biquad low;
  low.low_pass(2500, 0.7);
  double phase = 0.0, pulse = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double s = seconds_of(static_cast<int>(i));
    const double k = key_at(t, s);
    const double lean = audible::kHappyPurr;
    const double mood =
        std::max(envelope(lean, lean + 6, 23, 30, k), 0.3 * envelope(lean - 0.8, lean, 23, 30, k));
    const double rising = std::cos((k - 1) * 2 * kPi / 9);  // > 0: breathing in
    const double in = 0.5 + 0.5 * std::tanh(rising * 6.0);  // 1 breathing in, 0 out, smoothly
    const double hz = 24.0 + 3.0 * in;
    phase += hz / kRate;
    if (phase >= 1.0) {
      phase -= 1.0;
      pulse = 0.8 + 0.4 * noise.uniform();
    }
    // Each beat of the larynx: a sharp, noisy flutter decaying within the period.
    const double beat = pulse * std::exp(-phase * 7.0);
    const double source = beat * (0.55 * noise.white() + 0.8 * std::sin(2 * kPi * phase * 3.0));
    // Quiet at the turn between in and out breaths.
    const double turn = 0.35 + 0.65 * std::min(1.0, std::abs(rising) * 3.0);
    const double breath = 1.0 - 0.4 * in;
    out[i] = static_cast<float>(mood * turn * breath * low(chest(source)));
  }
  fade(out, 0.02, 0.05);
  return out;
}

// sneeze: the tickle builds from key 3 and bursts at key 12: two "ah" breaths in, the second
// higher and louder, each as the head lifts and the mouth opens (keys 5-7.2 and 8.5-11.4),
// then the "choo" on the head jerk at key 12, then sniffs where the nose wrinkles after it
// (keys 18.5 and 21.5).
Buffer sneeze(const Timing& t) {
  using audible::kSneezeGasps;
  const double length = t.at(25);
  Buffer out(static_cast<std::size_t>(samples(length)));
  const double burst = t.at(audible::kSneezeBurst);
  struct Gasp {
    double from, to, pitch, loud;
  };
  const Gasp gasps[] = {{t.at(kSneezeGasps[0]), t.at(kSneezeGasps[0] + 2.2), 640, 0.45},
                        {t.at(kSneezeGasps[1]), t.at(kSneezeGasps[1] + 2.9), 760, 0.8}};
  std::uint64_t seed = 0x5ee2;
  for (const Gasp& g : gasps) {
    const double d = g.to - g.from;
    Voice ah{[&g, d](double s) { return g.pitch + 180 * s / d; },
             [&g, d](double s) { return g.loud * std::sin(kPi * std::clamp(s / d, 0.0, 1.0)); },
             [d](double s) { return 0.3 + 0.5 * s / d; },
             [](double) { return 0.0; },
             [](double) { return 0.65; },
             1.15};
    add(out, cat_voice(ah, d, seed++), g.from, 1.0);
  }
  // The "choo": a hard burst of breath with a short voiced squeak in it.
  {
    Buffer choo(static_cast<std::size_t>(samples(0.22)));
    Noise noise(0xc400);
    Biquad high, band;
    high.high_pass(1500, 0.7);
    band.band_pass(5200, 1.4);
    for (std::size_t i = 0; i < choo.size(); ++i) {
      const double s = seconds_of(static_cast<int>(i));
      const double n = high(noise.white());
      choo[i] = static_cast<float>(hit(s, 0.004, 0.045) * (1.1 * n + 1.2 * band(n)));
    }
    fade(choo, 0.001, 0.03);
    add(out, choo, burst - 0.004, 1.8);
    Voice tchi{[](double s) { return 900 - 900 * s; },
               [](double s) { return hit(s, 0.003, 0.05); },
               [](double) { return 0.55; },
               [](double) { return 0.0; },
               [](double) { return 0.4; },
               1.25};
    add(out, cat_voice(tchi, 0.16, 0xc401), burst, 1.1);
  }
  // Two quick sniffs.
  for (double key : audible::kSneezeSniffs) {
    Buffer sniff(static_cast<std::size_t>(samples(0.09)));
    Noise noise(static_cast<std::uint64_t>(key * 100));
    Biquad band;
    band.band_pass(3800, 1.8);
    for (std::size_t i = 0; i < sniff.size(); ++i) {
      const double s = seconds_of(static_cast<int>(i));
      sniff[i] = static_cast<float>(adsr(s, 0.03, 0.02, 0.6, 0.0, 0.04) * band(noise.white()));
    }
    fade(sniff, 0.002, 0.01);
    add(out, sniff, t.at(key), 0.9);
  }
  fade(out, 0.01, 0.03);
  return out;
}

// stomach: poked at key 10, as the sound starts, the cat folds over and complains with its
// mouth opening over keys 9.5-11, wide to 17 and shut by 23: the mew is heard from key 10.5,
// peaks soon after, holds its "eee" to key 17 and falls away into an "ow" as the mouth
// closes by key 23.
Buffer stomach_mew(const Timing& t) {
  const double length = t.at(23) + 0.06;
  Voice mew{
      Curve{
          {0.0, 600}, {0.06, 760}, {0.14, 900}, {0.25, 880}, {0.38, 760}, {0.55, 540}, {0.7, 440}},
      [&t](double s) {
        const double k = key_at(t, s);
        return envelope(audible::kStomachMew - 1, audible::kStomachMew + 0.5, 17, 23.5, k);
      },
      [&t](double s) {
        const double k = key_at(t, s);
        return 0.15 + 0.85 * envelope(audible::kStomachMew - 0.5, 11.5, 17, 23, k);
      },
      Curve{{0.0, 0.0}, {0.3, 0.1}, {0.6, 0.9}},
      Curve{{0.0, 0.15}, {0.4, 0.1}, {0.7, 0.4}},
      1.0};
  Buffer out = cat_voice(mew, length, 0x3e0);
  fade(out, 0.015, 0.04);
  return out;
}

// talk: the cat draws itself up over the first frames and the babble starts with the sound
// at the row's delay; the mouth opens on four syllables, widest at keys 7.6, 9.9, 12.0 and
// 13.4, and the voice follows the mouth: loud as it opens, each syllable its own pitch and
// vowel.
Buffer talk_babble(const Timing& t) {
  using audible::kTalkSyllables;
  struct Voicing {
    double pitch, slide, round;
  };
  static constexpr Voicing kVoicings[] = {
      {620, 80, 0.2}, {720, -120, 0.0}, {560, 140, 0.5}, {520, -160, 0.8}};
  static_assert(std::size(kVoicings) == std::size(kTalkSyllables));
  const auto nearest = [&t](double s) {
    const double k = key_at(t, s);
    std::size_t best = 0;
    for (std::size_t i = 0; i < std::size(kTalkSyllables); ++i) {
      const audible::Syllable& y = kTalkSyllables[i];
      const audible::Syllable& b = kTalkSyllables[best];
      if (std::abs(k - y.frame) / y.half < std::abs(k - b.frame) / b.half) best = i;
    }
    return best;
  };
  const auto mouth = [&t](double s) {
    const double k = key_at(t, s);
    double open = 0.0;
    for (const audible::Syllable& y : kTalkSyllables) {
      const double d = std::abs(k - y.frame) / y.half;
      if (d < 1.0) open = std::max(open, y.open * (0.5 + 0.5 * std::cos(d * kPi)));
    }
    return open;
  };
  Voice babble{[&](double s) {
                 const std::size_t i = nearest(s);
                 const audible::Syllable& y = kTalkSyllables[i];
                 const double u = std::clamp((key_at(t, s) - y.frame) / y.half, -1.0, 1.0);
                 return kVoicings[i].pitch + 0.5 * kVoicings[i].slide * u;
               },
               [&](double s) { return std::min(1.0, 1.6 * mouth(s)); },
               mouth,
               [&](double s) { return kVoicings[nearest(s)].round; },
               [](double) { return 0.12; },
               1.05};
  Buffer out = cat_voice(babble, t.at(15) + 0.03, 0xba661e);
  fade(out, 0.008, 0.02);
  return out;
}

// yawn: the sound starts at the row's delay as the jaw starts to drop, on a breath in (key
// 6.5); the mouth opens wide by key 10 and the "aaah" swells to its loudest there, falls in
// pitch and rounds to "oww" as the jaw closes over keys 16-22, breathy and gone by key 22;
// then the licks of the lips at keys 22.5 and 24.5.
Buffer yawn(const Timing& t) {
  using audible::kYawnLicks;
  constexpr double o = audible::kYawnOpens;
  const double length = t.at(kYawnLicks[1]) + 0.12;
  Voice v{Curve{{0.0, 560}, {0.15, 760}, {0.38, 560}, {0.65, 330}, {0.85, 260}},
          [&t](double s) {
            const double k = key_at(t, s);
            return envelope(o, 10, 15, 22, k) * (1.0 - 0.3 * ease(10, 20, k));
          },
          [&t](double s) { return envelope(o - 0.5, 10, 17, 22, key_at(t, s)); },
          [&t](double s) { return ease(13, 20, key_at(t, s)); },
          [&t](double s) {
            const double k = key_at(t, s);
            return 0.75 - 0.55 * envelope(o + 1, 10, 15, 21, k);
          },
          0.95};
  Buffer out = cat_voice(v, length, 0x9a3);
  {
    // The breath in as the jaw drops: a soft rushing "hhh" that fades under the voice.
    const double from = std::max(0.0, t.at(o - 0.3));
    Buffer inhale(static_cast<std::size_t>(samples(0.3)));
    Noise noise(0x9a4);
    Biquad band;
    band.band_pass(1500, 0.9);
    for (std::size_t i = 0; i < inhale.size(); ++i) {
      const double s = seconds_of(static_cast<int>(i));
      inhale[i] = static_cast<float>(adsr(s, 0.02, 0.12, 0.5, 0.08, 0.08) * band(noise.white()));
    }
    fade(inhale, 0.002, 0.05);
    add(out, inhale, from, 0.25);
  }
  for (double key : kYawnLicks)
    add(out, wet_smack(0.06, 1.3, static_cast<std::uint64_t>(key * 7)), t.at(key), 0.15);
  fade(out, 0.02, 0.03);
  return out;
}

}  // namespace tibbo::sounds
