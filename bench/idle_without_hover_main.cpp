// The pet with its hover timer stopped: the reference that `idle_profile.py` sets the
// pet's idle cost beside, to show what the hover timer adds.
#include "app/pet_window.h"
#include "app/pet_window_template.h"
#include "platform/host_window.h"

namespace {
void stopHoverTimerThenRun() {
  tibbo::loadedPetWindow()->setTimerPeriod(tibbo::hoverTimerName, 0);
  tibbo::onPetWindowFirstActivated();
}
}  // namespace

int main() { return tibbo::programStart(stopHoverTimerThenRun); }
