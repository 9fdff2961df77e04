#include "behaviour/sound_cues.h"

#include <string>

#include "behaviour/pet_values.h"
#include "behaviour/scheduler.h"
#include "data/action_table.h"
#include "data/picture_limits.h"

namespace tibbo {
namespace {

void playSoundFile(const std::string& name) {
  host().playSoundFile(soundsDir + name, data::maxSoundFileBytes);
}

}  // namespace

void soundCue() {
  host().setSoundSyncPeriod(0);
  const data::ActionRow* row = data::findAction(currentAction);
  if (row == nullptr) return;
  switch (row->cue) {
    case data::SoundCue::none:
      break;
    case data::SoundCue::files:
      for (std::string_view file : row->soundFiles)
        if (!file.empty()) playSoundFile(std::string(file));
      break;
    case data::SoundCue::randomFart:
      host().seedRandom();
      playSoundFile(data::fartSoundName(host().randomNumber(1, data::fartSoundCount)));
      break;
  }
}

}  // namespace tibbo
