/*
 * Makes sound by arithmetic alone: random numbers, filters, decaying resonators, a plucked or
 * struck string and a reverberator, plus helpers that mix, loop, scale and fade buffers. The
 * filters, modes and room keep state and advance one sample per step() call, so calls must come in
 * sample order and unrelated signals need separate instances. renderString builds on the string
 * model, then shapes the edges, removes any offset and applies velocity.
 */
#include "tools/soundgen/Synth.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

// An odd step takes the state through all 2^64 values before it repeats. The sequence depends only
// on the starting state, so an extra draw changes every later sound that shares the generator.
std::uint64_t Rng::next() {
  state_ += 0x9E3779B97F4A7C15ull;
  std::uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53; the result can be
// 0 but never 1.
double Rng::uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

std::size_t samples(double seconds) { return static_cast<std::size_t>(std::lround(std::max(0.0, seconds) * kRate)); }

// 1200 cents make an octave: cents(440, 1200) is 880.
double cents(double base, double c) { return base * std::pow(2.0, c / 1200.0); }

Svf::Out Svf::step(double in, double cutoffHz, double q) {
  // Oversampled twice so high cutoffs stay stable.
  const double f = 2.0 * std::sin(kPi * std::min(cutoffHz, kRate * 0.2) / (2.0 * kRate));
  const double damp = 1.0 / std::max(q, 0.5);
  double high = 0.0;
  // The same input goes through twice, which is why f is computed for 2 * kRate. Each line uses
  // the value just updated above it, so their order matters.
  for (int i = 0; i < 2; ++i) {
    low_ += f * band_;
    high = in - low_ - damp * band_;
    band_ += f * high;
  }
  return {low_, band_, high};
}

OnePole::OnePole(double cutoffHz) : a_(1.0 - std::exp(-2.0 * kPi * cutoffHz / kRate)) {}

double OnePole::step(double in) {
  y_ += a_ * (in - y_);
  return y_;
}

// A constant input cancels in the difference, and the feedback just below 1 confines the loss to
// the lowest frequencies.
double DcBlock::step(double in) {
  const double y = in - x1_ + 0.9974 * y1_;
  x1_ = in;
  y1_ = y;
  return y;
}

// r multiplied by itself decaySeconds * kRate times gives 10^-3, a fall of 60 dB.
Mode::Mode(double freqHz, double decaySeconds, double gain) : gain_(gain) {
  const double r = std::pow(10.0, -3.0 / (decaySeconds * kRate));
  const double w = 2.0 * kPi * freqHz / kRate;
  cr_ = r * std::cos(w);
  ci_ = r * std::sin(w);
}

double Mode::step() {
  // One complex multiplication turns and shrinks the state. Both parts need the old pair, so
  // neither is stored until both are known.
  const double re = re_ * cr_ - im_ * ci_;
  const double im = re_ * ci_ + im_ * cr_;
  re_ = re;
  im_ = im;
  return im_;
}

void Body::add(double freqHz, double decaySeconds, double gain) {
  // Partials close to or above half the sample rate are dropped, as they would alias.
  if (freqHz < kRate * 0.45) modes_.emplace_back(freqHz, decaySeconds, gain);
}

void Body::strike(double amount) {
  for (Mode& m : modes_) m.strike(amount);
}

double Body::step() {
  double sum = 0.0;
  for (Mode& m : modes_) sum += m.step();
  return sum;
}

namespace {

// One string of a note: the delay line holds one period, a two-point filter damps the highs and
// a first-order all-pass supplies the fractional part of the period so the pitch is exact.
Mono renderOneString(const StringNote& note, double freqHz, Rng& rng) {
  const double period = kRate / freqHz;
  const double w0 = 2.0 * kPi * freqHz / kRate;
  // Loss per period that makes the fundamental fall 60 dB in the note's decay time. The damping
  // filter y = (1-s) x + s x' takes at most half of it (in dB), so high notes, where the plain
  // average would damp far too much, keep ringing; the rest is a plain gain.
  const double perPeriod = std::pow(1e-3, 1.0 / (freqHz * note.decaySeconds));
  // Giving the filter half the loss means filterGain squared equals perPeriod, which reduces to
  // s(1-s) = want. That product peaks at 0.25 when s is 0.5, so a larger want settles for the
  // plain average.
  const double want = (1.0 - perPeriod) / (2.0 * (1.0 - std::cos(w0)));
  const double s = want >= 0.25 ? 0.5 : 0.5 * (1.0 - std::sqrt(1.0 - 4.0 * want));
  const double filterGain = std::sqrt(1.0 - 2.0 * s * (1.0 - s) * (1.0 - std::cos(w0)));
  const double loss = std::min(1.0, perPeriod / filterGain);
  const double filterDelay = std::atan2(s * std::sin(w0), (1.0 - s) + s * std::cos(w0)) / w0;
  // The 0.1 keeps frac at 0.1 or more, away from an all-pass coefficient near 1. At a rate of
  // 44100, 440 Hz with s = 0.5 has a period of 100.227 and a filter delay of 0.5, so n is 99 and
  // frac 0.727.
  const auto n = static_cast<std::size_t>(std::max(2.0, std::floor(period - filterDelay - 0.1)));
  const double frac = period - filterDelay - static_cast<double>(n);
  const double apC = (1.0 - frac) / (1.0 + frac);
  const double bright = std::clamp(note.brightness * (0.6 + 0.4 * note.velocity), 0.0, 1.0);

  std::vector<double> line(n, 0.0);
  if (note.hammered) {
    // A felt-less santur hammer: a short raised-cosine push, narrower when brighter.
    const auto width =
        std::max<std::size_t>(2, static_cast<std::size_t>(static_cast<double>(n) * (0.36 - 0.28 * bright)));
    const auto start = static_cast<std::size_t>(note.pluckPosition * static_cast<double>(n));
    for (std::size_t i = 0; i < width; ++i) {
      const double w = 0.5 - 0.5 * std::cos(2.0 * kPi * static_cast<double>(i) / static_cast<double>(width));
      line[(start + i) % n] += w;
    }
    for (double& v : line) v += 0.08 * rng.bipolar();
  } else {
    // A plectrum: filtered noise with the notch of the plucking point.
    OnePole lp(freqHz * (1.5 + 14.0 * bright));
    std::vector<double> noise(n);
    for (double& v : noise) v = lp.step(rng.bipolar());
    const auto offset = std::max<std::size_t>(1, static_cast<std::size_t>(note.pluckPosition * static_cast<double>(n)));
    for (std::size_t i = 0; i < n; ++i) line[i] = noise[i] - (i >= offset ? noise[i - offset] : 0.0);
  }
  // The loop hardly damps a constant offset, so it is removed before the string starts.
  double mean = 0.0;
  for (double v : line) mean += v;
  mean /= static_cast<double>(n);
  // The tiny floor avoids dividing by zero if the line is silent.
  double top = 1e-12;
  for (double& v : line) {
    v -= mean;
    top = std::max(top, std::abs(v));
  }
  for (double& v : line) v /= top;

  const std::size_t length = samples(std::min(note.decaySeconds * 1.05, 8.0));
  Mono out(length);
  std::size_t pos = 0;
  double last = 0.0;
  double apX = 0.0;
  double apY = 0.0;
  for (std::size_t i = 0; i < length; ++i) {
    const double x = line[pos];
    const double avg = (1.0 - s) * x + s * last;
    last = x;
    const double ap = apC * avg + apX - apC * apY;
    apX = avg;
    apY = ap;
    // The filtered sample returns to its slot and is read again n steps later; with the filter and
    // all-pass delays that makes one full period.
    line[pos] = loss * ap;
    pos = (pos + 1) % n;
    out[i] = static_cast<float>(x);
  }
  return out;
}

}  // namespace

Mono renderString(const StringNote& note, Rng& rng) {
  Mono out;
  if (note.hammered) {
    // A santur course: two strings a hair apart, which gives its shimmer.
    Mono a = renderOneString(note, cents(note.freqHz, -1.3), rng);
    // At 440 Hz the two strings differ by about 0.66 Hz, one slow beat every 1.5 seconds.
    Mono b = renderOneString(note, cents(note.freqHz, 1.3), rng);
    out.assign(a.size(), 0.0f);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = 0.5f * (a[i] + (i < b.size() ? b[i] : 0.0f));
  } else {
    out = renderOneString(note, note.freqHz, rng);
  }
  // Soften the very first instant and the (already inaudible) end.
  const std::size_t attack = std::min(out.size(), samples(0.0015));
  for (std::size_t i = 0; i < attack; ++i) out[i] *= static_cast<float>(i) / static_cast<float>(attack);
  const std::size_t release = std::min(out.size(), samples(0.01));
  for (std::size_t i = 0; i < release; ++i)
    out[out.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(release);
  DcBlock dc;
  // The string was scaled to a peak of 1, so velocity sets its loudness here.
  for (float& v : out) v = static_cast<float>(dc.step(v) * note.velocity);
  return out;
}

// With wrap, a tail past the end folds onto the start: 30 samples placed at 90 in a buffer of 100
// put their last 20 at 0 to 19.
void mixInto(Mono& dst, const Mono& src, std::size_t at, double gain, bool wrap) {
  if (dst.empty()) return;
  for (std::size_t i = 0; i < src.size(); ++i) {
    std::size_t j = at + i;
    if (j >= dst.size()) {
      if (!wrap) break;
      j %= dst.size();
    }
    dst[j] += static_cast<float>(src[i] * gain);
  }
}

void processLoop(Mono& loop, const std::function<double(double)>& process) {
  // The first pass only warms up the state held by process; its output is dropped. The second then
  // starts as if the loop had just ended, which hides the seam.
  for (float v : loop) process(v);
  for (float& v : loop) v = static_cast<float>(process(v));
}

Room::Room(double decaySeconds, double damping, int spread) : damping_(damping) {
  const double scale = kRate / 44100.0;
  for (int len : {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617}) {
    Comb c;
    const auto size = static_cast<std::size_t>((len + spread) * scale);
    c.line.assign(size, 0.0);
    // Longer lines lose more per trip, so all combs fall 60 dB in the same time.
    c.feedback = std::pow(10.0, -3.0 * static_cast<double>(size) / (decaySeconds * kRate));
    combs_.push_back(std::move(c));
  }
  for (int len : {556, 441, 341, 225}) {
    AllPass a;
    a.line.assign(static_cast<std::size_t>((len + spread) * scale), 0.0);
    allPasses_.push_back(std::move(a));
  }
}

double Room::step(double in) {
  double sum = 0.0;
  for (Comb& c : combs_) {
    const double out = c.line[c.pos];
    // More damping gives the older value more weight, so highs die sooner on each trip.
    c.store = out * (1.0 - damping_) + c.store * damping_;
    c.line[c.pos] = in + c.store * c.feedback;
    c.pos = (c.pos + 1) % c.line.size();
    sum += out;
  }
  sum /= static_cast<double>(combs_.size());
  for (AllPass& a : allPasses_) {
    const double buf = a.line[a.pos];
    a.line[a.pos] = sum + buf * 0.5;
    a.pos = (a.pos + 1) % a.line.size();
    sum = buf - sum;
  }
  return sum;
}

double peak(const Mono& m) {
  double p = 0.0;
  for (float v : m) p = std::max(p, static_cast<double>(std::abs(v)));
  return p;
}

void normalise(Mono& m, double target) {
  const double p = peak(m);
  if (p <= 0.0) return;
  for (float& v : m) v = static_cast<float>(v * target / p);
}

// One gain for both channels keeps their balance; an empty channel counts as silent.
void normalise(Stereo& s, double target) {
  const double p = std::max(peak(s.left), peak(s.right));
  if (p <= 0.0) return;
  for (Mono* m : {&s.left, &s.right})
    for (float& v : *m) v = static_cast<float>(v * target / p);
}

// The outermost samples become exactly zero; in a short buffer the two fades overlap and multiply.
void fadeEdges(Mono& m, double inSeconds, double outSeconds) {
  const std::size_t in = std::min(m.size(), samples(inSeconds));
  for (std::size_t i = 0; i < in; ++i)
    m[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(in)));
  const std::size_t out = std::min(m.size(), samples(outSeconds));
  for (std::size_t i = 0; i < out; ++i)
    m[m.size() - 1 - i] *=
        static_cast<float>(0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(out)));
}

}  // namespace soundgen
