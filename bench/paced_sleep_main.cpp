// The floor for action_pacing.py: the same number of 50 ms relative waits on a timerfd with
// no work between them, printing each gap in milliseconds. What this loop shows late, the
// machine made late.
#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {
double nowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}
}  // namespace

int main(int argc, char** argv) {
  const int waits = argc > 1 ? std::atoi(argv[1]) : 80;
  const int timer = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
  if (timer < 0) return 1;
  itimerspec due{};
  due.it_value.tv_nsec = 50'000'000;
  double before = nowMs();
  for (int i = 0; i < waits; ++i) {
    timerfd_settime(timer, 0, &due, nullptr);
    std::uint64_t expirations = 0;
    if (read(timer, &expirations, sizeof expirations) != sizeof expirations) return 1;
    const double after = nowMs();
    std::printf("%.3f\n", after - before);
    before = after;
  }
  return 0;
}
