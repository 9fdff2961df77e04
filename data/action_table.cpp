/*
 * Fills the table of the pet's seventeen actions, one row each with its frame prefix, frame count,
 * sound delay and sound cue, and answers lookups on it. findAction reaches a row by its position,
 * so the rows must stay in action-number order, scratch (1) first and yawn (17) last.
 * allSoundFiles walks the same rows to list every sound a cue can play.
 */
#include "data/action_table.h"

namespace tibbo::data {

// clang-format off
const std::array<ActionRow, 17> actionTable = {{
    // action             name            frame folder and prefix               frames  delay  cue                    sound files
    {action::scratch,     "scratch",      "scratch/cat_scratch00",                56, 1200, SoundCue::files,      {"scratch_kratzen.wav", ""}},
    {action::angryTail,   "angry-tail",   "angry-tail/cat_angry00",               26,  500, SoundCue::files,      {"angry.wav", ""}},
    {action::cymbal,      "cymbal",       "cymbal/cat_cymbal00",                  13,  300, SoundCue::files,      {"cymbal.wav", ""}},
    {action::drink,       "drink",        "drink/cat_drink00",                    81, 1700, SoundCue::files,      {"pour_milk.wav", "p_drink_milk.wav"}},
    {action::eat,         "eat",          "eat/cat_eat00",                        40,  500, SoundCue::files,      {"p_eat.wav", ""}},
    {action::fart,        "fart",         "fart/cat_fart00",                      28,  300, SoundCue::randomFart, {"", ""}},
    {action::footLeft,    "foot-left",    "foot-left/cat_foot_left00",            30,  300, SoundCue::files,      {"p_foot3.wav", ""}},
    {action::footRight,   "foot-right",   "foot-right/cat_foot_right00",          30,  300, SoundCue::files,      {"p_foot4.wav", ""}},
    {action::happy,       "happy",        "happy/cat_happy00",                    30,   10, SoundCue::files,      {"purr.wav", ""}},
    {action::knockout,    "knockout",     "knockout/cat_knockout00",              80,  300, SoundCue::files,      {"p_stars2s.wav", ""}},
    {action::listen,      "listen",       "listen/cat_listen00",                  11, std::nullopt, SoundCue::none, {"", ""}},
    {action::pie,         "pie",          "pie/pie00",                            22,  800, SoundCue::files,      {"slap2.wav", ""}},
    {action::sneeze,      "sneeze",       "sneeze/cat_sneeze00",                  30,   10, SoundCue::files,      {"p_sneeze.wav", ""}},
    {action::stomach,     "stomach",      "stomach/cat_stomach00",                33,  500, SoundCue::files,      {"p_meuu.wav", ""}},
    {action::happySimple, "happy-simple", "happy-simple/cat_happy_simple00",      24,  500, SoundCue::none,       {"", ""}},
    {action::talk,        "talk",         "talk/cat_talk00",                      15,  300, SoundCue::files,      {"p_belly1.wav", ""}},
    {action::yawn,        "yawn",         "yawn/cat_zeh00",                       30,  300, SoundCue::files,      {"p_belly2.wav", ""}},
}};
// clang-format on

std::string fartSoundName(int digit) { return "fart00" + std::to_string(digit) + ".wav"; }

// The fart row adds fart001.wav to fart003.wav through fartSoundName before its own file entries,
// which are both empty; empty entries are skipped. Nothing removes duplicates: each name appears
// once only because no two rows share a file name. That gives 15 named files plus 3 farts, 18 in
// all.
std::vector<std::string> allSoundFiles() {
  std::vector<std::string> files;
  for (const ActionRow& row : actionTable) {
    if (row.cue == SoundCue::randomFart)
      for (int digit = 1; digit <= fartSoundCount; ++digit) files.push_back(fartSoundName(digit));
    for (std::string_view file : row.soundFiles)
      if (!file.empty()) files.emplace_back(file);
  }
  return files;
}

// Idle (0) has no row and is refused here along with anything above 17. A valid number maps
// straight to its index: drink (4) gives 4 - 1 = 3, its fourth row.
const ActionRow* findAction(int number) {
  if (number < firstAction || number > lastAction) return nullptr;
  return &actionTable[static_cast<std::size_t>(number - firstAction)];
}

}  // namespace tibbo::data
