// What a frame file can cost the pet: each JPEG of the hostile table decoded by the
// stage's decoder, in a child process of its own so that its peak memory is its own,
// beside a normal frame measured the same way in the same run.
//   hostile_frames_bench [repetitions]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/linux/jpeg_picture.h"
#include "tests/fixtures/hostile_jpegs.h"

namespace {

struct Cost {
  double minMs = 0, medianMs = 0, maxMs = 0;
  long peakKb = 0;  // peak resident size of the child after decoding
  bool decoded = false;
};

long peakResidentKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// In the child: a warm decoder, then `repetitions` decodes of the same bytes.
Cost measure(const tibbo::Bytes& jpeg, int repetitions) {
  tibbo::platform::PictureDecoder decoder;
  const tibbo::Bytes warm = tibbo::fixtures::makeJpeg(320, 480);
  tibbo::platform::Picture picture = decoder.decode(warm);
  Cost cost;
  std::vector<double> ms;
  for (int i = 0; i < repetitions; ++i) {
    const auto start = std::chrono::steady_clock::now();
    picture = decoder.decode(jpeg, std::move(picture));
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count());
    cost.decoded = picture != nullptr;
    if (!picture) picture = decoder.decode(warm);  // as the pet holds its last frame
  }
  std::sort(ms.begin(), ms.end());
  cost.minMs = ms.front(), cost.medianMs = ms[ms.size() / 2], cost.maxMs = ms.back();
  cost.peakKb = peakResidentKb();
  return cost;
}

Cost measureInChild(const tibbo::Bytes& jpeg, int repetitions) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) std::exit(1);
  const pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    const Cost cost = measure(jpeg, repetitions);
    if (write(pipeFds[1], &cost, sizeof cost) != sizeof cost) _exit(1);
    _exit(0);
  }
  close(pipeFds[1]);
  Cost cost;
  if (read(pipeFds[0], &cost, sizeof cost) != sizeof cost) cost = Cost{};
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return cost;
}

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
  const auto table = tibbo::fixtures::hostileJpegs();
  std::printf(
      "budget: at most %d by %d pixels, %d scans, %ld MB of decoder memory; %d decodes each\n",
      tibbo::platform::maxPictureWidth, tibbo::platform::maxPictureHeight,
      tibbo::platform::maxProgressiveScans, tibbo::platform::maxDecoderMemoryBytes >> 20,
      repetitions);
  Cost normal;
  for (const auto& jpeg : table) {
    const Cost cost = measureInChild(jpeg.bytes, repetitions);
    if (jpeg.name == "normal-frame") normal = cost;
    std::printf(
        "%-18s %8zu B  %-8s ms min %6.2f median %6.2f max %6.2f (%+6.2f over a frame); "
        "peak %6.1f MB (%+5.1f MB)  %s\n",
        jpeg.name.c_str(), jpeg.bytes.size(), cost.decoded ? "shown" : "refused", cost.minMs,
        cost.medianMs, cost.maxMs, cost.medianMs - normal.medianMs, cost.peakKb / 1024.0,
        (cost.peakKb - normal.peakKb) / 1024.0, jpeg.what.c_str());
  }
  return 0;
}
