/*
 * Measures loudness and levels each sound to a target. active_rms averages energy over whole 20 ms
 * blocks and skips blocks more than 30 dB (an energy ratio of 1e-3) below the loudest. level
 * scales towards that RMS through a soft limiter, then rescales if the peak still exceeds the
 * ceiling.
 */
#include "art/sounds/levels.h"

#include <algorithm>
#include <cmath>

namespace tibbo::sounds {

double active_rms(const Buffer& b) {
  const std::size_t block = static_cast<std::size_t>(samples(0.02));
  std::vector<double> energies;
  // A trailing partial block is ignored, so a buffer shorter than 20 ms has no blocks and measures
  // 0.
  for (std::size_t at = 0; at + block <= b.size(); at += block) {
    double e = 0.0;
    for (std::size_t i = at; i < at + block; ++i) e += static_cast<double>(b[i]) * b[i];
    energies.push_back(e / block);
  }
  if (energies.empty()) return 0.0;
  const double loudest = *std::max_element(energies.begin(), energies.end());
  double sum = 0.0;
  int n = 0;
  for (double e : energies)
    if (e >= loudest * 1e-3) sum += e, ++n;
  return std::sqrt(sum / n);
}

double peak(const Buffer& b) {
  double p = 0.0;
  for (float s : b) p = std::max(p, static_cast<double>(std::abs(s)));
  return p;
}

void level(Buffer& b, double rms, double ceiling) {
  // Above the knee the limiter bends the wave smoothly towards the ceiling.
  const double knee = 0.6 * ceiling;
  // Limiting lowers the RMS, so the gain is measured again on each of the six passes. With ceiling
  // 0.84 the knee is 0.504, and a sample at 1.0 comes out near 0.807.
  for (int pass = 0; pass < 6; ++pass) {
    const double gain = rms / std::max(1e-9, active_rms(b));
    for (float& s : b) {
      double x = s * gain;
      const double a = std::abs(x);
      if (a > knee)
        x = std::copysign(knee + (ceiling - knee) * std::tanh((a - knee) / (ceiling - knee)), x);
      s = static_cast<float>(x);
    }
  }
  const double p = peak(b);
  if (p > ceiling)
    for (float& s : b) s = static_cast<float>(s * ceiling / p);
}

}  // namespace tibbo::sounds
