/*
 * Maps an action name and index to its render function and turns frame keys into seconds within a
 * sound file. It also builds two small pieces that recipes mix in, a wet smack and a bubble.
 */
#include "art/sounds/recipes.h"

#include <cmath>

namespace tibbo::sounds {

// A delay longer than key * kFrameMs gives a negative time, before the file starts; with no delay,
// key 0 falls at 0 seconds.
double Timing::at(double key) const { return (key * audible::kFrameMs - delay_ms) / 1000.0; }

namespace {
constexpr RecipeEntry kRecipes[] = {
    {"scratch", 0, scratch_glass},
    {"angry-tail", 0, angry_hiss},
    {"cymbal", 0, cymbal_crash},
    {"drink", 0, milk_pour},
    {"drink", 1, milk_lap},
    {"eat", 0, eat_crunch},
    {"fart", 0, fart_one},
    {"fart", 1, fart_two},
    {"fart", 2, fart_three},
    {"foot-left", 0, foot_left_thumps},
    {"foot-right", 0, foot_right_thumps},
    {"happy", 0, purr},
    {"knockout", 0, bonk_and_stars},
    {"pie", 0, pie_cream},
    {"sneeze", 0, sneeze},
    {"stomach", 0, stomach_mew},
    {"talk", 0, talk_babble},
    {"yawn", 0, yawn},
};
}  // namespace

// Linear scan that takes the first match; it returns a pointer into the static table, or null when
// the pair has no entry.
const RecipeEntry* find_recipe(std::string_view action, int index) {
  for (const RecipeEntry& r : kRecipes)
    if (r.action == action && r.index == index) return &r;
  return nullptr;
}

// Noise through a band that closes as the tongue or lips part, over a little low thud.
Buffer wet_smack(double length, double brightness, std::uint64_t seed) {
  Buffer out(static_cast<std::size_t>(samples(length)));
  Noise noise(seed);
  Biquad band, body;
  body.low_pass(300, 0.7);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = seconds_of(static_cast<int>(i));
    // The band's centre falls linearly from 2400 to 1000 Hz (times brightness) over the length,
    // and is retuned every 32 samples while the filter keeps its state.
    if (i % 32 == 0) band.band_pass(brightness * (2400 - 1400 * t / length), 3.0);
    const double env = hit(t, 0.002, length * 0.25);
    out[i] = static_cast<float>(env * (band(noise.white()) * 1.6 + body(noise.white()) * 0.8));
  }
  fade(out, 0.001, 0.01);
  return out;
}

// A drop into liquid: a sine whose pitch rises quickly as the bubble it leaves rings.
Buffer bubble(double hz, double rise, double decay, std::uint64_t seed) {
  // Six decay times long, so the envelope ends near e^-6 of its peak. With rise 0.9 the pitch
  // reaches 1.9 times hz after one decay time.
  Buffer out(static_cast<std::size_t>(samples(decay * 6)));
  Osc osc;
  Noise noise(seed);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = seconds_of(static_cast<int>(i));
    const double f = hz * (1.0 + rise * t / decay);
    out[i] = static_cast<float>(hit(t, 0.001, decay) * (osc.sine(f) + 0.05 * noise.white()));
  }
  fade(out, 0.0005, 0.005);
  return out;
}

}  // namespace tibbo::sounds
