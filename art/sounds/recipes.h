// The pet's sounds, one recipe each, and when the frames of its action fall in its file.
#pragma once

#include <functional>
#include <string_view>

#include "art/scenes/audible_events.h"
#include "art/sounds/synth.h"

namespace tibbo::sounds {

// Where the sounds' events fall in the frames, shared with the drawings.
namespace audible = art::audible;

// Where an action's frames fall in its sound: the sound starts `delay_ms` (the row's delay)
// after the action, and frame k shows about k * audible::kFrameMs after the action starts.
// The keys are frames at the row's count, which the drawings are laid out at too.
struct Timing {
  double delay_ms;
  // Seconds into the sound file of frame `key` (negative: before the sound starts).
  double at(double key) const;
};

using Recipe = Buffer (*)(const Timing& timing);

struct RecipeEntry {
  std::string_view action;  // the action's name in the table
  int index;                // its sound file in the row (0, 1), or the fart's digit - 1
  Recipe make;
};

// Every recipe, by action and index.
const RecipeEntry* find_recipe(std::string_view action, int index);

// Small shared pieces.
Buffer wet_smack(double length, double brightness, std::uint64_t seed);   // a lick or a lip smack
Buffer bubble(double hz, double rise, double decay, std::uint64_t seed);  // a drop, a bloop

// Families (voices.cpp, impacts.cpp, food.cpp, farts.cpp, scratch.cpp).
Buffer scratch_glass(const Timing& t);
Buffer angry_hiss(const Timing& t);
Buffer cymbal_crash(const Timing& t);
Buffer milk_pour(const Timing& t);
Buffer milk_lap(const Timing& t);
Buffer eat_crunch(const Timing& t);
Buffer fart_one(const Timing& t);
Buffer fart_two(const Timing& t);
Buffer fart_three(const Timing& t);
Buffer foot_left_thumps(const Timing& t);
Buffer foot_right_thumps(const Timing& t);
Buffer purr(const Timing& t);
Buffer bonk_and_stars(const Timing& t);
Buffer pie_cream(const Timing& t);
Buffer sneeze(const Timing& t);
Buffer stomach_mew(const Timing& t);
Buffer talk_babble(const Timing& t);
Buffer yawn(const Timing& t);

}  // namespace tibbo::sounds
