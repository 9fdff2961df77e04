/*
 * Looks an action up in the action table and plays, by its row's cue kind, either the row's listed
 * files or one randomly drawn fart sound, each path built from the sounds folder.
 */
#include "behaviour/sound_cues.h"

#include <string_view>

#include "data/action_table.h"
#include "data/picture_limits.h"

namespace tibbo {

void soundCue(PetHost& host, const std::string& soundsDir, int action) {
  // The timer is zeroed before the lookup, so an unknown action still stops it.
  host.setSoundSyncPeriod(0);
  const data::ActionRow* row = data::findAction(action);
  if (row == nullptr) return;
  const auto play = [&](std::string_view name) {
    host.playSoundFile(soundsDir + std::string(name), data::maxSoundFileBytes);
  };
  switch (row->cue) {
    case data::SoundCue::none:
      break;
    case data::SoundCue::files:
      for (std::string_view file : row->soundFiles)
        if (!file.empty()) play(file);
      break;
    case data::SoundCue::randomFart:
      host.seedRandom();
      play(data::fartSoundName(host.randomNumber(1, data::fartSoundCount)));
      break;
  }
}

}  // namespace tibbo
