// Small synthesis kit for soundgen: a seeded noise source, filters, plucked and struck strings,
// metal resonators, a room reverb and the buffer helpers the clips are built from.
//
// Everything is deterministic: the noise comes from a fixed-seed generator of our own (not the
// standard library's distributions, whose output differs between implementations), so a clip is
// the same, sample for sample, on every build.

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace soundgen {

inline constexpr int kRate = 48000;
inline constexpr double kPi = 3.14159265358979323846;

using Mono = std::vector<float>;

// Interleaved stereo is kept as two separate channels until it is written.
struct Stereo {
  Mono left;
  Mono right;
};

// splitmix64: tiny, fast and good enough for audio noise.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next();
  // Uniform in [0, 1).
  double uniform();
  // Uniform in [-1, 1).
  double bipolar() { return uniform() * 2.0 - 1.0; }

 private:
  std::uint64_t state_;
};

// Samples in `seconds`, rounded to the nearest sample.
std::size_t samples(double seconds);

// Equal-tempered frequency `cents` above `base`.
double cents(double base, double cents);

// Chamberlin state-variable filter, run per sample with a cutoff that may change every sample.
class Svf {
 public:
  struct Out {
    double low;
    double band;
    double high;
  };
  Out step(double in, double cutoffHz, double q);

 private:
  double low_ = 0.0;
  double band_ = 0.0;
};

// One-pole low-pass.
class OnePole {
 public:
  explicit OnePole(double cutoffHz);
  double step(double in);

 private:
  double a_;
  double y_ = 0.0;
};

// Removes DC offset (first-order high-pass at about 20 Hz).
class DcBlock {
 public:
  double step(double in);

 private:
  double x1_ = 0.0;
  double y1_ = 0.0;
};

// One decaying sinusoidal mode of a struck metal body (a bell, a gong, a coin). Strikes add
// energy with the mode's current phase kept, so fast repeated strikes build up like a real bell.
class Mode {
 public:
  Mode(double freqHz, double decaySeconds, double gain);
  void strike(double amount) { re_ += amount * gain_; }
  double step();

 private:
  double cr_;
  double ci_;
  double gain_;
  double re_ = 0.0;
  double im_ = 0.0;
};

// A set of modes sounding together.
class Body {
 public:
  void add(double freqHz, double decaySeconds, double gain);
  void strike(double amount);
  double step();

 private:
  std::vector<Mode> modes_;
};

// Parameters of one plucked or hammered string note (Karplus-Strong with fractional tuning).
struct StringNote {
  double freqHz = 440.0;
  double velocity = 1.0;       // 0..1
  double decaySeconds = 1.5;   // time to fall 60 dB
  double brightness = 0.5;     // 0 dark .. 1 bright excitation
  double pluckPosition = 0.2;  // fraction of the string from the bridge (comb notch)
  bool hammered = false;       // a santur hammer instead of a tar plectrum
};

// Renders a string note into a fresh buffer (until it has decayed 60 dB).
Mono renderString(const StringNote& note, Rng& rng);

// Adds `src` into `dst` starting at `at`, scaled by `gain`. With `wrap` the part that runs past
// the end continues at the start, so a loop's last notes ring on into its first bar.
void mixInto(Mono& dst, const Mono& src, std::size_t at, double gain, bool wrap);

// Runs a stateful per-sample process over a loop as if it had been playing forever: the loop is
// fed through twice and the second pass is kept, so filter and reverb tails cross the seam.
void processLoop(Mono& loop, const std::function<double(double)>& process);

// Schroeder-style room: parallel damped combs into series all-passes. `spread` varies the delay
// lengths so the left and right rooms differ.
class Room {
 public:
  Room(double decaySeconds, double damping, int spread);
  double step(double in);

 private:
  struct Comb {
    std::vector<double> line;
    std::size_t pos = 0;
    double feedback = 0.0;
    double store = 0.0;
  };
  struct AllPass {
    std::vector<double> line;
    std::size_t pos = 0;
  };
  std::vector<Comb> combs_;
  std::vector<AllPass> allPasses_;
  double damping_;
};

// Peak absolute sample.
double peak(const Mono& m);

// Scales so the peak is `target` (linear).
void normalise(Mono& m, double target);
void normalise(Stereo& s, double target);

// Raised-cosine fade-in and fade-out of the given lengths.
void fadeEdges(Mono& m, double inSeconds, double outSeconds);

}  // namespace soundgen
