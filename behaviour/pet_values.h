#pragma once
// The values that the pet window prepares when it is created and that the cat's
// behaviour reads: where the frames and sounds are, and which sprite is the cat.
#include <string>

namespace tibbo {

struct PetValues {
  std::string animationsDir;  // the program's folder + "/animations/"
  std::string soundsDir;      // the program's folder + "/sounds/"
  int catSprite = 0;          // the stage's number for the cat's sprite
};

}  // namespace tibbo
