// Every sound is heard on the frame that shows it. art/scenes/audible_events.h lists each action's
// audible events as frames; the drawings place their keys on them and the sound recipes
// their sounds. Here each event is checked from both ends: it falls after its action's
// sound has started, the sound file that art/ made has an onset within one frame (50 ms)
// of it, and the picture moves at it.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "art/paint/raster.h"
#include "art/scenes/action.h"
#include "art/scenes/audible_events.h"
#include "art/scenes/room.h"
#include "art/scenes/stage.h"
#include "data/action_table.h"

namespace tibbo {
namespace {

using art::audible::Event;
using art::audible::kEvents;
using art::audible::kFrameMs;

constexpr double kFrameTolerance = kFrameMs;  // one frame, either way

// The file an event belongs to: the action's sound files in order, the fart's by digit.
std::string soundFile(const data::ActionRow& row, int index) {
  if (row.cue == data::SoundCue::randomFart) return data::fartSoundName(index + 1);
  if (index < 0 || index >= static_cast<int>(row.soundFiles.size())) return "";
  return std::string(row.soundFiles[static_cast<std::size_t>(index)]);
}

// Milliseconds into its sound file where an event is heard.
double offsetMs(const Event& e, const data::ActionRow& row) {
  return e.frame * kFrameMs - *row.soundDelayMs;
}

// The mono 16-bit samples of one of the generated sounds (as tibbo-sounds writes them).
struct Sound {
  int rate = 0;
  std::vector<double> samples;
};
Sound readSound(const std::string& name) {
  std::ifstream in(std::string(TIBBO_SOUNDS_DIR "/") + name, std::ios::binary);
  const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto le = [&b](std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
  };
  Sound sound;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::size_t size = le(at + 4, 4), body = at + 8;
    if (b.compare(at, 4, "fmt ") == 0) sound.rate = static_cast<int>(le(body + 4, 4));
    if (b.compare(at, 4, "data") == 0) {
      for (std::size_t i = body; i + 1 < std::min(b.size(), body + size); i += 2)
        sound.samples.push_back(static_cast<std::int16_t>(le(i, 2)) / 32768.0);
      break;
    }
    at = body + size + (size & 1);
  }
  return sound;
}

// Level in dB of the samples between two times (ms), relative to full scale; what lies
// outside the file is silence, floored at -70 dB.
double levelDb(const Sound& s, double fromMs, double toMs) {
  const auto index = [&s](double ms) {
    return std::clamp<long>(std::lround(ms * s.rate / 1000.0), 0,
                            static_cast<long>(s.samples.size()));
  };
  const long a = index(fromMs), b = index(toMs);
  const double span = (toMs - fromMs) * s.rate / 1000.0;
  double energy = 0.0;
  for (long i = a; i < b; ++i) energy += s.samples[i] * s.samples[i];
  return std::max(-70.0, 10.0 * std::log10(std::max(energy / span, 1e-12)));
}

// The strongest rise of the sound's level within one frame of `atMs`: the 20 ms after a
// moment against the 25 ms ending 5 ms before it.
double strongestRiseDb(const Sound& s, double atMs) {
  double best = -100.0;
  for (double t = atMs - kFrameTolerance; t <= atMs + kFrameTolerance; t += 2.5)
    best = std::max(best, levelDb(s, t, t + 20) - levelDb(s, t - 30, t - 5));
  return best;
}

TEST(ActionSoundTiming, EveryEventIsInItsActionAfterItsSoundStarts) {
  std::map<std::string, int> eventsPerSound;
  for (const Event& e : kEvents) {
    SCOPED_TRACE(std::string(e.action) + " at frame " + std::to_string(e.frame) + ": " +
                 std::string(e.what));
    const data::ActionRow* row = nullptr;
    for (const data::ActionRow& r : data::actionTable)
      if (r.name == e.action) row = &r;
    ASSERT_NE(row, nullptr) << "no such action";
    ASSERT_TRUE(row->soundDelayMs.has_value());
    const std::string file = soundFile(*row, e.sound);
    ASSERT_FALSE(file.empty()) << "the action has no sound " << e.sound;
    ++eventsPerSound[file];
    EXPECT_GE(offsetMs(e, *row), 0.0) << "shown before its sound starts";
    EXPECT_GE(e.frame, 1.0);
    EXPECT_LT(e.frame, row->frameCount) << "after the action's last moving frame";
  }
  for (const std::string& file : data::allSoundFiles())
    EXPECT_GT(eventsPerSound[file], 0) << file << " has no event to be heard on";
}

TEST(ActionSoundTiming, EverySoundHasAnOnsetWithinAFrameOfItsEvents) {
  std::map<std::string, Sound> sounds;
  for (const Event& e : kEvents) {
    const data::ActionRow* row = nullptr;
    for (const data::ActionRow& r : data::actionTable)
      if (r.name == e.action) row = &r;
    ASSERT_NE(row, nullptr) << e.action;
    const std::string file = soundFile(*row, e.sound);
    if (!sounds.contains(file)) sounds[file] = readSound(file);
    const Sound& sound = sounds[file];
    ASSERT_GT(sound.rate, 0) << file;
    const double at = offsetMs(e, *row);
    EXPECT_GE(strongestRiseDb(sound, at), 6.0)
        << file << ": nothing starts within a frame of " << at << " ms (" << e.action << " frame "
        << e.frame << ", " << e.what << ")";
  }
}

// The picture moves on the frame that shows the event: it differs from the frame before.
TEST(ActionSoundTiming, ThePictureMovesAtEveryEvent) {
  const art::Canvas canvas;
  const art::Surface room = art::render_room(canvas);
  for (const Event& e : kEvents) {
    const data::ActionRow* row = nullptr;
    for (const data::ActionRow& r : data::actionTable)
      if (r.name == e.action) row = &r;
    ASSERT_NE(row, nullptr) << e.action;
    const art::ActionDrawing draw = art::find_action_drawing(row->number);
    const int shown = std::max(2, static_cast<int>(std::ceil(e.frame)));
    const art::Surface before =
        art::render_stage(room.get(), canvas, draw(shown - 1, row->frameCount));
    const art::Surface after = art::render_stage(room.get(), canvas, draw(shown, row->frameCount));
    long differing = 0;
    for (int y = 0; y < cairo_image_surface_get_height(after.get()); ++y) {
      const std::uint32_t* a = art::pixel_row(before.get(), y);
      const std::uint32_t* b = art::pixel_row(after.get(), y);
      for (int x = 0; x < cairo_image_surface_get_width(after.get()); ++x)
        if ((a[x] & 0xffffffu) != (b[x] & 0xffffffu)) ++differing;
    }
    EXPECT_GT(differing, 500) << e.action << ": frame " << shown << " (" << e.what
                              << ") looks like the frame before it";
  }
}

}  // namespace
}  // namespace tibbo
