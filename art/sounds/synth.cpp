/*
 * Provides the sample-level pieces the recipes build on: seeded noise, envelopes and breakpoint
 * curves, filters, oscillators, a glottal pulse and the cat voice made from it, a reverb, and
 * mixing and fading of buffers. The noise sources, oscillators and filters keep state between
 * calls, so each instance must be fed one stream in order. Noise draws from its own state alone,
 * so a given seed repeats its sequence. cat_voice sends the glottal pulse or breath noise through
 * resonators and band-passes.
 */
#include "art/sounds/synth.h"

#include <algorithm>
#include <cmath>

namespace tibbo::sounds {

// Xorshift on the 64-bit state, then a multiply; the top 53 bits of the product, divided by 2^53,
// give a value in [0, 1).
double Noise::uniform() {
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  return static_cast<double>((state_ * 0x2545f4914f6cdd1dull) >> 11) * (1.0 / 9007199254740992.0);
}

// Pink by Paul Kellet's economical filter over white noise.
double Noise::pink() {
  const double w = white();
  p_[0] = 0.99886 * p_[0] + w * 0.0555179;
  p_[1] = 0.99332 * p_[1] + w * 0.0750759;
  p_[2] = 0.96900 * p_[2] + w * 0.1538520;
  p_[3] = 0.86650 * p_[3] + w * 0.3104856;
  p_[4] = 0.55000 * p_[4] + w * 0.5329522;
  p_[5] = -0.7616 * p_[5] - w * 0.0168980;
  // p_[6] holds the previous sample's white term, so that term enters one sample late.
  const double out = p_[0] + p_[1] + p_[2] + p_[3] + p_[4] + p_[5] + p_[6] + w * 0.5362;
  p_[6] = w * 0.115926;
  return out * 0.2;
}

double Noise::brown() {
  // Leaky integration: dividing by 1.02 pulls the value back towards zero so it stays bounded, and
  // the 3.5 raises its level.
  brown_ = (brown_ + 0.02 * white()) / 1.02;
  return brown_ * 3.5;
}

// Linear between points taken in order, assuming ascending times, and holding the first and last
// values outside them. Two points at one time make a step to the later value. For example, points
// (0, 0) and (1, 10) give 2.5 at t = 0.25.
double Curve::operator()(double t) const {
  if (points_.empty()) return 0.0;
  if (t <= points_.front().first) return points_.front().second;
  for (std::size_t i = 1; i < points_.size(); ++i) {
    const auto& [t1, v1] = points_[i];
    if (t <= t1) {
      const auto& [t0, v0] = points_[i - 1];
      return t1 > t0 ? v0 + (v1 - v0) * (t - t0) / (t1 - t0) : v1;
    }
  }
  return points_.back().second;
}

// Zero before t = 0. It rises linearly to 1, falls linearly to sustain, holds for `hold` seconds,
// then falls linearly to zero over `release`.
double adsr(double t, double attack, double decay, double sustain, double hold, double release) {
  if (t < 0.0) return 0.0;
  if (t < attack) return t / attack;
  if (t < attack + decay) return 1.0 - (1.0 - sustain) * (t - attack) / decay;
  if (t < attack + decay + hold) return sustain;
  const double r = t - attack - decay - hold;
  return r < release ? sustain * (1.0 - r / release) : 0.0;
}

// Reaches 1 at t = attack and then decays smoothly; with decay 0.05 it is about 0.37 fifty
// milliseconds later.
double hit(double t, double attack, double decay) {
  if (t < 0.0) return 0.0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

void OnePole::set_cutoff(double hz) { a = 1.0 - std::exp(-2.0 * kPi * hz / kRate); }

namespace {
struct Rbj {
  double cos_w, alpha;
  Rbj(double hz, double q) {
    // The clamp keeps the angle strictly between 0 and pi, so out-of-range requests give a band at
    // 10 Hz or at 0.45 of the rate.
    const double w = 2.0 * kPi * std::clamp(hz, 10.0, 0.45 * kRate) / kRate;
    cos_w = std::cos(w);
    alpha = std::sin(w) / (2.0 * q);
  }
};
}  // namespace

void Biquad::low_pass(double hz, double q) {
  const Rbj r(hz, q);
  const double a0 = 1.0 + r.alpha;
  b0 = b2 = (1.0 - r.cos_w) / 2.0 / a0;
  b1 = (1.0 - r.cos_w) / a0;
  a1 = -2.0 * r.cos_w / a0;
  a2 = (1.0 - r.alpha) / a0;
}

void Biquad::high_pass(double hz, double q) {
  const Rbj r(hz, q);
  const double a0 = 1.0 + r.alpha;
  b0 = b2 = (1.0 + r.cos_w) / 2.0 / a0;
  b1 = -(1.0 + r.cos_w) / a0;
  a1 = -2.0 * r.cos_w / a0;
  a2 = (1.0 - r.alpha) / a0;
}

void Biquad::band_pass(double hz, double q) {
  const Rbj r(hz, q);
  const double a0 = 1.0 + r.alpha;
  b0 = r.alpha / a0;
  b1 = 0.0;
  b2 = -r.alpha / a0;
  a1 = -2.0 * r.cos_w / a0;
  a2 = (1.0 - r.alpha) / a0;
}

// Direct form I. Its history survives a change of coefficients, so callers can retune every 32
// samples without a restart.
double Biquad::operator()(double x) {
  const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
  x2 = x1;
  x1 = x;
  y2 = y1;
  y1 = y;
  return y;
}

void FormantBank::set(int i, Formant f) {
  filters_[static_cast<std::size_t>(i)].band_pass(f.hz, f.q);
  gains_[static_cast<std::size_t>(i)] = f.gain;
}

double FormantBank::operator()(double x) {
  double y = 0.0;
  for (std::size_t i = 0; i < filters_.size(); ++i) y += gains_[i] * filters_[i](x);
  return y;
}

// Pole radius r sets the bandwidth and b the centre, capped at 0.45 of the rate; a = 1 - b - c
// gives a gain of 1 at DC.
void Resonator::set(double hz, double bandwidth) {
  const double r = std::exp(-kPi * bandwidth / kRate);
  c = -r * r;
  b = 2.0 * r * std::cos(2.0 * kPi * std::min(hz, 0.45 * kRate) / kRate);
  a = 1.0 - b - c;
}

double Resonator::operator()(double x) {
  const double y = a * x + b * y1 + c * y2;
  y2 = y1;
  y1 = y;
  return y;
}

// Phase stays in [0, 1) so it keeps its precision over long sounds, and a change of hz between
// calls does not jump.
double Osc::sine(double hz) {
  phase += hz / kRate;
  phase -= std::floor(phase);
  return std::sin(2.0 * kPi * phase);
}

// The modulator runs at ratio times hz; index is the peak phase deviation in radians.
double Osc::fm(double hz, double ratio, double index) {
  mod_phase += ratio * hz / kRate;
  mod_phase -= std::floor(mod_phase);
  phase += hz / kRate;
  phase -= std::floor(phase);
  return std::sin(2.0 * kPi * phase + index * std::sin(2.0 * kPi * mod_phase));
}

// Rosenberg's pulse (a raised-cosine opening, a quarter-cosine closing), differentiated as
// the lips radiate it; jitter and shimmer are drawn afresh each period.
double Glottis::operator()(double hz, double open_quotient) {
  phase_ += hz * (1.0 + jitter_) / kRate;
  if (phase_ >= 1.0) {
    phase_ -= 1.0;
    jitter_ = 0.012 * noise_.white();
    shimmer_ = 1.0 + 0.08 * noise_.white();
  }
  // The pulse fills open_quotient of the period, 65% rising and 35% falling; for the rest of the
  // period it stays closed at zero.
  const double opening = 0.65 * open_quotient, closing = 0.35 * open_quotient;
  double g = 0.0;
  if (phase_ < opening)
    g = 0.5 * (1.0 - std::cos(kPi * phase_ / opening));
  else if (phase_ < opening + closing)
    g = std::cos(0.5 * kPi * (phase_ - opening) / closing);
  // The per-sample difference shrinks as a period spans more samples, so scaling by kRate / hz
  // keeps the amplitude about the same at any pitch.
  const double out = (g - last_) * kRate / (hz * 3.0) * shimmer_;
  last_ = g;
  return out;
}

Buffer cat_voice(const Voice& v, double length, std::uint64_t seed) {
  Buffer out(static_cast<std::size_t>(samples(length)));
  Glottis glottis(seed);
  Noise noise(seed ^ 0xb1ea7ull);
  Resonator tract[2];
  Biquad upper[2];
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = seconds_of(static_cast<int>(i));
    const double open = std::clamp(v.open(t), 0.0, 1.0), round = std::clamp(v.round(t), 0.0, 1.0);
    // With size 1, fully open and unrounded, the first formant sits at 1150 Hz with a 140 Hz band;
    // shut, it sits at 450 Hz with 260 Hz.
    if (i % 32 == 0) {
      // A cat's short tract: formants well above a person's. A shut mouth hums low and
      // dull (wide bands); open, the first formant climbs; rounded lips pull them down.
      const double s = v.size;
      tract[0].set(s * (450 + 700 * open) * (1.0 - 0.3 * round), 260 - 120 * open);
      tract[1].set(s * (1500 + 600 * open) * (1.0 - 0.4 * round), 220 - 60 * open);
      // The upper formants in parallel, so the voice keeps its brightness.
      upper[0].band_pass(s * (3300 + 500 * open), 6.0);
      upper[1].band_pass(s * (5200 + 600 * open), 5.0);
    }
    const double breath = std::clamp(v.breath(t), 0.0, 1.0);
    // A little vibrato and drift, as no living voice holds a pitch dead still.
    const double wobble =
        1.0 + 0.012 * std::sin(2 * kPi * 5.3 * t) + 0.006 * std::sin(2 * kPi * 0.9 * t + 1.0);
    // The 40 Hz floor keeps the pulse advancing, and breath crossfades the pulse into white noise.
    const double source = (1.0 - breath) * glottis(std::max(40.0, v.pitch(t) * wobble)) +
                          breath * noise.white() * 0.6;
    const double y = tract[1](tract[0](source)) + (0.2 + 0.4 * open) * upper[0](source) +
                     (0.1 + 0.25 * open) * upper[1](source);
    out[i] = static_cast<float>(v.loud(t) * (0.35 + 0.65 * open) * y);
  }
  return out;
}

void reverb(Buffer& b, double room, double damping, double mix) {
  const int comb_lengths[] = {1116, 1188, 1277, 1356};
  const int allpass_lengths[] = {556, 441};
  Buffer wet(b.size(), 0.0f);
  for (int length : comb_lengths) {
    std::vector<double> line(static_cast<std::size_t>(length), 0.0);
    double low = 0.0;
    std::size_t at = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
      const double y = line[at];
      low = y * (1.0 - damping) + low * damping;
      line[at] = b[i] + room * low;
      at = (at + 1) % line.size();
      wet[i] += static_cast<float>(y * 0.25);
    }
  }
  for (int length : allpass_lengths) {
    std::vector<double> line(static_cast<std::size_t>(length), 0.0);
    std::size_t at = 0;
    for (float& s : wet) {
      const double delayed = line[at];
      const double x = s;
      line[at] = x + 0.5 * delayed;
      s = static_cast<float>(delayed - 0.5 * x);
      at = (at + 1) % line.size();
    }
  }
  for (std::size_t i = 0; i < b.size(); ++i)
    b[i] = static_cast<float>((1.0 - mix) * b[i] + mix * wet[i]);
}

void add(Buffer& into, const Buffer& what, double at_seconds, double gain) {
  // A negative time starts at sample 0, so the sound moves later rather than being cut; into grows
  // to fit what.
  const std::size_t start = static_cast<std::size_t>(std::max(0, samples(at_seconds)));
  if (into.size() < start + what.size()) into.resize(start + what.size(), 0.0f);
  for (std::size_t i = 0; i < what.size(); ++i)
    into[start + i] += static_cast<float>(gain * what[i]);
}

// Raised-cosine fades. The out fade counts back from the last sample, which ends at zero, and in a
// buffer shorter than a fade the two fades overlap.
void fade(Buffer& b, double in_seconds, double out_seconds) {
  const std::size_t in = static_cast<std::size_t>(samples(in_seconds));
  const std::size_t out = static_cast<std::size_t>(samples(out_seconds));
  for (std::size_t i = 0; i < std::min(in, b.size()); ++i)
    b[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / in));
  for (std::size_t i = 0; i < std::min(out, b.size()); ++i)
    b[b.size() - 1 - i] *=
        static_cast<float>(0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / out));
}

}  // namespace tibbo::sounds
