#pragma once
// The pet's actions: what each one shows, how long, and which sound goes with it.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tibbo::data {

// The actions by name. Each value is the action's number: the row of actionTable, the
// action a body region starts, what the scheduler is asked to play.
namespace action {
enum Number : int {
  idle = 0,  // the blink cycle, which has no row
  scratch = 1,
  angryTail,
  cymbal,
  drink,
  eat,
  fart,
  footLeft,
  footRight,
  happy,
  knockout,
  listen,
  pie,
  sneeze,
  stomach,
  happySimple,
  talk,
  yawn,
};
}  // namespace action

inline constexpr int firstAction = action::scratch;
inline constexpr int lastAction = action::yawn;

// The three idle frames, relative to the animations folder.
inline constexpr std::array<std::string_view, 3> blinkFrames = {
    "blink/cat_blink0000.jpg", "blink/cat_blink0001.jpg", "blink/cat_blink0002.jpg"};
inline constexpr int blinkRestingMs = 500;  // the resting cat, then
inline constexpr int blinkShutMs = 100;     // the eyes shut, then
inline constexpr int idleRestMs = 2000;     // the third frame stays while the cat rests
inline constexpr int frameIntervalMs = 50;

enum class SoundCue {
  none,
  files,       // the row's file names, played in order
  randomFart,  // "fart00" + a random digit 1..3 + ".wav"
};

// The fart's three sounds: "fart00" + a digit 1..3 + ".wav".
inline constexpr int fartSoundCount = 3;
std::string fartSoundName(int digit);

// Every sound file any cue plays, each once, in table order (the farts in digit order).
std::vector<std::string> allSoundFiles();

struct ActionRow {
  int number;
  std::string_view name;
  std::string_view framePrefix;  // folder and file prefix, ends in "00"
  int frameCount;
  std::optional<int> soundDelayMs;  // empty: the sound-sync timer is left alone
  SoundCue cue;
  std::array<std::string_view, 2> soundFiles;  // empty entries are unused
};

// Rows 1..17, in table order; index = number - 1.
extern const std::array<ActionRow, 17> actionTable;

// The row of action 1..17, or nullptr for any other number.
const ActionRow* findAction(int number);

}  // namespace tibbo::data
