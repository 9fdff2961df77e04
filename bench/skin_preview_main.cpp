// The pet dressed in any of its skins, or in none, for the skin contact sheet and the skin
// steps' bench (skin_steps.py):
//   skin_preview_pet <1..33>          that skin with its glass, then the trim, as the pet
//                                     does with 13
//   skin_preview_pet <1..33> noglass  the same without the glass
//   skin_preview_pet plain            without the skin steps
// With a skin it prints the resident memory just before and just after the trim, in kB.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/pet_window.h"
#include "app/skin_engine_setup.h"
#include "data/embedded.h"

namespace {

int skinNumber = 0;
bool glass = true;

// Read without touching the heap, which the trim works on.
long residentKb() {
  char text[128] = {};
  const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  const ssize_t length = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  long pages = 0, resident = -1;
  if (length <= 0 || std::sscanf(text, "%ld %ld", &pages, &resident) != 2) return -1;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

void dressInTheChosenSkin() {
  tibbo::applyEmbeddedSkin(skinNumber);
  if (glass) tibbo::enableSkinAero();
  const long before = residentKb();
  tibbo::trimWorkingSet();
  std::printf("resident before the trim: %ld kB, after: %ld kB\n", before, residentKb());
  std::fflush(stdout);
}

void noSkinSteps() {}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "plain") == 0)
    return tibbo::programStart(tibbo::onPetWindowFirstActivated, noSkinSteps);
  if (argc == 2 || (argc == 3 && std::strcmp(argv[2], "noglass") == 0)) {
    skinNumber = std::atoi(argv[1]);
    glass = argc == 2;
  }
  if (skinNumber < 1 || skinNumber > tibbo::data::skinCount) {
    std::fprintf(stderr, "usage: %s <1..%d> [noglass] | plain\n", argv[0], tibbo::data::skinCount);
    return 2;
  }
  return tibbo::programStart(tibbo::onPetWindowFirstActivated, dressInTheChosenSkin);
}
