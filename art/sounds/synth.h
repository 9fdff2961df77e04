// The building blocks the pet's sounds are made of: seeded noise, oscillators, filters,
// envelopes, a glottal source with a formant bank for the cat's voice, and a small reverb.
// Everything works on mono float buffers at one sample rate; nothing depends on time or
// threads, so every run writes the same samples.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace tibbo::sounds {

inline constexpr int kRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<float>;

inline int samples(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }
inline double seconds_of(int sample) { return static_cast<double>(sample) / kRate; }

// Seeded noise: xorshift64*, so each sound's noise is its own and always the same.
class Noise {
 public:
  explicit Noise(std::uint64_t seed) : state_(seed * 0x9e3779b97f4a7c15ull + 1) {}
  double uniform();                                 // 0 .. 1
  double white() { return 2.0 * uniform() - 1.0; }  // -1 .. 1
  double range(double a, double b) { return a + (b - a) * uniform(); }
  double pink();   // -1 .. 1 roughly, -3 dB per octave
  double brown();  // -1 .. 1 roughly, -6 dB per octave

 private:
  std::uint64_t state_;
  double p_[7] = {};
  double brown_ = 0.0;
};

// A value that moves through (time in seconds, value) points, straight between them,
// holding the first and last outside.
class Curve {
 public:
  Curve(std::initializer_list<std::pair<double, double>> points) : points_(points) {}
  double operator()(double t) const;

 private:
  std::vector<std::pair<double, double>> points_;
};

// Envelopes, as gains at time t (seconds).
double adsr(double t, double attack, double decay, double sustain, double hold, double release);
double hit(double t, double attack,
           double decay);  // quick rise, exponential fall (decay: 1/e time)

struct OnePole {
  double a = 0.0, z = 0.0;
  void set_cutoff(double hz);
  double low(double x) { return z += a * (x - z); }
  double high(double x) { return x - low(x); }
};

// The usual biquads (direct form 1).
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  void low_pass(double hz, double q);
  void high_pass(double hz, double q);
  void band_pass(double hz, double q);  // peak gain 1
  double operator()(double x);
};

// A bank of band-passes in parallel: the formants of a vocal tract (or the modes of a thing).
struct Formant {
  double hz, q, gain;
};
class FormantBank {
 public:
  explicit FormantBank(int count)
      : filters_(static_cast<std::size_t>(count)), gains_(filters_.size()) {}
  void set(int i, Formant f);
  double operator()(double x);

 private:
  std::vector<Biquad> filters_;
  std::vector<double> gains_;
};

// A two-pole resonance of unit gain at 0 Hz; several in a row (a cascade) give a vowel's
// spectral envelope, peaks and valleys, as a vocal tract does.
struct Resonator {
  double a = 1, b = 0, c = 0, y1 = 0, y2 = 0;
  void set(double hz, double bandwidth);
  double operator()(double x);
};

// A sine (or FM pair) oscillator by phase accumulation.
struct Osc {
  double phase = 0.0;
  double sine(double hz);
  double fm(double hz, double ratio, double index);  // carrier hz, modulator at ratio * hz
  double mod_phase = 0.0;
};

// A glottal-like pulse train: a smooth opening and sharper closing each period, with a
// little jitter and shimmer, so a formant bank over it sounds like a voice.
class Glottis {
 public:
  explicit Glottis(std::uint64_t seed) : noise_(seed) {}
  double operator()(double hz, double open_quotient = 0.6);

 private:
  Noise noise_;
  double phase_ = 0.0, jitter_ = 0.0, shimmer_ = 1.0, last_ = 0.0;
};

// A cat's voice: pitch (Hz), loudness (0 .. 1), mouth opening (0 closed, nasal "m"; 1 wide
// "a"; roundness pulls the formants down to an "ow"), breath (the noise mixed in), all over
// time in seconds.
struct Voice {
  using Shape = std::function<double(double)>;
  Shape pitch, loud, open, round, breath;
  double size = 1.0;  // scales every formant (smaller cat: higher)
};
Buffer cat_voice(const Voice& v, double length, std::uint64_t seed);

// Small Schroeder reverb: four combs into two all-passes; `mix` of the wet signal.
void reverb(Buffer& b, double room, double damping, double mix);

// Mixing helpers.
void add(Buffer& into, const Buffer& what, double at_seconds, double gain = 1.0);
void fade(Buffer& b, double in_seconds, double out_seconds);

}  // namespace tibbo::sounds
