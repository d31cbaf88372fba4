#include "tools/soundgen/Clips.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace soundgen {

namespace {

// ---------------------------------------------------------------------------------------------
// Shared pieces

// Peaks stay well under full scale so the Vorbis encoder's small overshoots cannot clip.
constexpr double kEffectPeak = 0.7;  // about -3 dBFS
constexpr double kMusicPeak = 0.5;   // about -6 dBFS, music sits under the effects

Mono silence(double seconds) { return Mono(samples(seconds), 0.0f); }

Stereo mono(Mono m) { return Stereo{std::move(m), {}}; }

// A struck metal body rendered for `seconds`, struck once at the start.
Mono ping(Body body, double seconds, double amount) {
  Mono out(samples(seconds));
  body.strike(amount);
  for (float& v : out) v = static_cast<float>(body.step());
  return out;
}

// A burst of noise shaped by an attack and an exponential decay, through a state-variable filter.
enum class Band { Low, Mid, High };
Mono noiseBurst(Rng& rng, double seconds, double attack, double decay, double cutoffHz, double q, Band band) {
  Mono out(samples(seconds));
  Svf f;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double env = std::min(1.0, t / attack) * std::exp(-t / decay);
    const Svf::Out o = f.step(rng.bipolar(), cutoffHz, q);
    const double v = band == Band::Low ? o.low : band == Band::Mid ? o.band : o.high;
    out[i] = static_cast<float>(v * env);
  }
  return out;
}

// A sine whose pitch glides from `fromHz` down towards `toHz`, with an exponential decay.
Mono thump(double seconds, double fromHz, double toHz, double glide, double attack, double decay) {
  Mono out(samples(seconds));
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double f = toHz + (fromHz - toHz) * std::exp(-t / glide);
    phase += 2.0 * kPi * f / kRate;
    out[i] = static_cast<float>(std::sin(phase) * std::min(1.0, t / attack) * std::exp(-t / decay));
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Sound effects

// An old telephone: a hammer buzzing between two bell gongs, in two bursts.
Stereo ring() {
  Rng rng(0x52494E47);
  Mono out = silence(3.0);
  auto gong = [](double f) {
    Body b;
    const double ratios[] = {1.0, 2.32, 4.25, 6.63};
    const double decays[] = {0.8, 0.5, 0.32, 0.2};
    const double gains[] = {1.0, 0.45, 0.25, 0.12};
    for (int i = 0; i < 4; ++i) b.add(f * ratios[i], decays[i], gains[i]);
    return b;
  };
  Body low = gong(1175.0);
  Body high = gong(1397.0);
  const double bursts[][2] = {{0.03, 1.03}, {1.43, 2.43}};
  // Strike times: forty a second, alternating gongs, each slightly uneven like a real clapper.
  std::vector<std::pair<std::size_t, double>> strikes;
  for (const auto& burst : bursts) {
    for (double t = burst[0]; t < burst[1]; t += 1.0 / 40.0) {
      const double jitter = rng.bipolar() * 0.0006;
      strikes.emplace_back(samples(t + jitter), 0.7 + 0.3 * rng.uniform());
    }
  }
  std::size_t next = 0;
  bool lowGong = true;
  OnePole clatterTone(3500.0);
  double clatter = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    while (next < strikes.size() && strikes[next].first <= i) {
      (lowGong ? low : high).strike(strikes[next].second);
      lowGong = !lowGong;
      clatter = 0.12 * strikes[next].second;
      ++next;
    }
    const double click = clatterTone.step(rng.bipolar() * clatter);
    clatter *= 0.992;
    out[i] = static_cast<float>(low.step() + high.step() + click);
  }
  // The gongs are loud and a little hard: round them off.
  normalise(out, 1.0);
  OnePole warm(6500.0);
  for (float& v : out) v = static_cast<float>(warm.step(std::tanh(1.6 * v) / std::tanh(1.6)));
  normalise(out, kEffectPeak);
  fadeEdges(out, 0.003, 0.3);
  return mono(std::move(out));
}

// Two soft steps on a street, a heel and a scuff each; the second foot a little different.
Stereo footstep() {
  Rng rng(0x53544550);
  Mono out = silence(1.0);
  const double at[] = {0.12, 0.62};
  for (int foot = 0; foot < 2; ++foot) {
    const double shade = foot == 0 ? 1.0 : 0.88;
    const Mono heel = noiseBurst(rng, 0.15, 0.003, 0.022, 480.0 * shade, 0.8, Band::Low);
    const Mono body = thump(0.15, 120.0, 80.0 * shade, 0.01, 0.004, 0.028);
    Mono scuff = noiseBurst(rng, 0.2, 0.006, 0.03, 2300.0 * shade, 1.2, Band::Mid);
    for (float& v : scuff) v = v * v * v * 40.0f + v;  // grit: the spikes of the street's surface
    mixInto(out, heel, samples(at[foot]), 0.9, true);
    mixInto(out, body, samples(at[foot]), 0.5, true);
    mixInto(out, scuff, samples(at[foot] + 0.065), 0.22, true);
  }
  OnePole soft(7000.0);
  processLoop(out, [&soft](double v) { return soft.step(v); });
  normalise(out, 0.45);
  return mono(std::move(out));
}

// The till: a drawer clunk, the "ching" of its bell, and two little sparkles climbing after it.
Stereo buy() {
  Rng rng(0x42555921);
  Mono out = silence(0.8);
  mixInto(out, noiseBurst(rng, 0.12, 0.001, 0.015, 900.0, 0.7, Band::Low), 0, 0.7, false);
  mixInto(out, thump(0.15, 220.0, 140.0, 0.01, 0.002, 0.035), 0, 0.45, false);
  for (double t : {0.018, 0.034, 0.052})
    mixInto(out, noiseBurst(rng, 0.02, 0.0005, 0.003, 3000.0, 1.5, Band::Mid), samples(t), 0.5, false);

  auto bell = [](double f, double gain) {
    Body b;
    const double ratios[] = {1.0, 2.02, 2.74, 3.76};
    const double decays[] = {0.9, 0.5, 0.35, 0.2};
    const double gains[] = {1.0, 0.35, 0.4, 0.2};
    for (int i = 0; i < 4; ++i) b.add(f * ratios[i], decays[i], gains[i] * gain);
    return b;
  };
  mixInto(out, ping(bell(2093.0, 1.0), 0.72, 1.0), samples(0.075), 0.5, false);
  mixInto(out, ping(bell(cents(2093.0, 9.0), 0.6), 0.72, 1.0), samples(0.075), 0.5, false);
  auto sparkle = [](double f) {
    Body b;
    b.add(f, 0.35, 1.0);
    b.add(f * 2.0, 0.2, 0.2);
    return b;
  };
  mixInto(out, ping(sparkle(1567.98), 0.5, 1.0), samples(0.17), 0.18, false);
  mixInto(out, ping(sparkle(2093.0), 0.5, 1.0), samples(0.25), 0.18, false);
  normalise(out, kEffectPeak);
  fadeEdges(out, 0.002, 0.2);
  return mono(std::move(out));
}

// A bright coin: a short B then a ringing E above it.
Stereo coin() {
  Mono out = silence(0.4);
  auto tone = [](double f, double decay) {
    Body b;
    b.add(f, decay, 1.0);
    b.add(f * 2.0, decay * 0.6, 0.25);
    b.add(f * 3.0, decay * 0.35, 0.08);
    return b;
  };
  Mono first = ping(tone(987.77, 0.4), 0.075, 1.0);
  fadeEdges(first, 0.0, 0.01);
  mixInto(out, first, samples(0.004), 0.8, false);
  mixInto(out, ping(tone(1318.51, 0.45), 0.33, 1.0), samples(0.07), 1.0, false);
  normalise(out, 0.6);
  fadeEdges(out, 0.002, 0.08);
  return mono(std::move(out));
}

// A soft button click: a tiny wooden tick.
Stereo click() {
  Rng rng(0x434C4943);
  Mono out = silence(0.08);
  Body tick;
  tick.add(1800.0, 0.03, 1.0);
  tick.add(3600.0, 0.015, 0.3);
  mixInto(out, ping(tick, 0.07, 1.0), samples(0.003), 1.0, false);
  mixInto(out, noiseBurst(rng, 0.02, 0.0003, 0.0015, 4000.0, 0.7, Band::Low), samples(0.003), 0.3, false);
  normalise(out, 0.45);
  fadeEdges(out, 0.001, 0.02);
  return mono(std::move(out));
}

// The shop's counter bell: ding, and a softer ding.
Stereo bell() {
  Mono out = silence(1.5);
  auto bowl = [](double f, double gain) {
    Body b;
    const double ratios[] = {1.0, 2.32, 4.25, 6.63, 9.38};
    const double decays[] = {2.2, 1.3, 0.8, 0.5, 0.35};
    const double gains[] = {1.0, 0.55, 0.35, 0.2, 0.1};
    for (int i = 0; i < 5; ++i) b.add(f * ratios[i], decays[i], gains[i] * gain);
    return b;
  };
  for (auto [t, amount] : {std::pair{0.01, 1.0}, std::pair{0.42, 0.75}}) {
    mixInto(out, ping(bowl(1318.51, 1.0), 1.5, amount), samples(t), 1.0, false);
    mixInto(out, ping(bowl(cents(1318.51, 4.0), 0.5), 1.5, amount), samples(t), 1.0, false);
  }
  normalise(out, kEffectPeak);
  fadeEdges(out, 0.002, 0.35);
  return mono(std::move(out));
}

// Air moving past: noise through a band that sweeps up and settles back.
Stereo whoosh() {
  Rng rng(0x574F4F53);
  Mono out = silence(0.6);
  Svf f;
  const double n = static_cast<double>(out.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double x = static_cast<double>(i) / n;
    const double shape = x < 0.4 ? std::sin(0.5 * kPi * x / 0.4) : 1.0 - 0.45 * (x - 0.4) / 0.6;
    const double env =
        x < 0.4 ? std::pow(std::sin(0.5 * kPi * x / 0.4), 2.0) : std::pow(std::cos(0.5 * kPi * (x - 0.4) / 0.6), 2.0);
    const double cutoff = 300.0 * std::pow(2000.0 / 300.0, shape);
    const Svf::Out o = f.step(rng.bipolar(), cutoff, 0.9);
    out[i] = static_cast<float>((o.band + 0.4 * o.low) * env);
  }
  normalise(out, 0.5);
  fadeEdges(out, 0.005, 0.005);
  return mono(std::move(out));
}

// ---------------------------------------------------------------------------------------------
// The grocery shop: one short sound for each item picked off the shelf, the shop's coin, clock,
// door bell and the fanfare of a good shift.

// A wooden or hollow body knocked once: a few quickly fading modes and a soft contact noise.
Mono knock(Rng& rng, std::initializer_list<std::pair<double, double>> modes, double decay, double seconds,
           double noiseHz) {
  Body b;
  double gain = 1.0;
  for (const auto& [f, d] : modes) {
    b.add(f, decay * d, gain);
    gain *= 0.55;
  }
  Mono out = ping(b, seconds, 1.0);
  mixInto(out, noiseBurst(rng, seconds, 0.0005, 0.006, noiseHz, 0.8, Band::Low), 0, 0.6, false);
  return out;
}

// Many tiny clicks scattered over `seconds` with an overall swell and fade: paper, grains, sugar.
Mono crackle(Rng& rng, double seconds, double perSecond, double cutoffHz, double clickDecay) {
  Mono out = silence(seconds);
  const auto count = static_cast<int>(seconds * perSecond);
  for (int k = 0; k < count; ++k) {
    const double t = rng.uniform() * seconds * 0.9;
    const double x = t / seconds;
    const double swell = std::sin(kPi * std::min(1.0, x * 1.1));
    const Mono grain =
        noiseBurst(rng, 0.02, 0.0003, clickDecay, cutoffHz * (0.8 + 0.4 * rng.uniform()), 1.4, Band::Mid);
    mixInto(out, grain, samples(t), swell * (0.4 + 0.6 * rng.uniform()), false);
  }
  return out;
}

// Finishes a short effect: its peak and soft edges so it never clicks.
Stereo finish(Mono out, double peakLevel, double fadeOut) {
  normalise(out, peakLevel);
  fadeEdges(out, 0.002, fadeOut);
  return mono(std::move(out));
}

// Bread: the crackle of the paper it is wrapped in.
Stereo itemBread() {
  Rng rng(0x4E414E31);
  Mono out = crackle(rng, 0.35, 240.0, 4200.0, 0.0025);
  mixInto(out, noiseBurst(rng, 0.35, 0.08, 0.12, 2500.0, 0.7, Band::Mid), 0, 0.25, false);
  return finish(std::move(out), 0.5, 0.06);
}

// Milk: a glass bottle set down, a bright clink and its small ring.
Stereo itemMilk() {
  Rng rng(0x53484952);
  Body glass;
  glass.add(2730.0, 0.22, 1.0);
  glass.add(4390.0, 0.14, 0.5);
  glass.add(6950.0, 0.08, 0.3);
  Mono out = silence(0.3);
  mixInto(out, ping(glass, 0.3, 1.0), samples(0.004), 1.0, false);
  Body second = glass;
  mixInto(out, ping(second, 0.2, 0.35), samples(0.07), 0.5, false);
  mixInto(out, noiseBurst(rng, 0.02, 0.0003, 0.002, 5000.0, 0.9, Band::Mid), samples(0.004), 0.4, false);
  return finish(std::move(out), 0.55, 0.08);
}

// Cheese: soft wax paper folded over, a low rustle that swells and settles.
Stereo itemCheese() {
  Rng rng(0x50414E49);
  Mono out = noiseBurst(rng, 0.3, 0.06, 0.07, 1300.0, 0.6, Band::Mid);
  mixInto(out, crackle(rng, 0.3, 60.0, 1800.0, 0.004), 0, 0.5, false);
  return finish(std::move(out), 0.4, 0.08);
}

// Eggs: two light taps on a pulp carton.
Stereo itemEggs() {
  Rng rng(0x544F4B48);
  Mono out = silence(0.22);
  for (const auto& [t, amount] : {std::pair{0.005, 1.0}, std::pair{0.09, 0.7}}) {
    mixInto(out, noiseBurst(rng, 0.08, 0.0005, 0.01, 900.0, 0.7, Band::Low), samples(t), amount, false);
    mixInto(out, thump(0.08, 380.0, 300.0, 0.005, 0.001, 0.012), samples(t), 0.5 * amount, false);
  }
  return finish(std::move(out), 0.5, 0.04);
}

// Tea: a tap on a hollow cardboard box.
Stereo itemTea() {
  Rng rng(0x43484159);
  Mono out = knock(rng, {{420.0, 1.0}, {655.0, 0.7}, {1010.0, 0.5}}, 0.05, 0.25, 1100.0);
  mixInto(out, thump(0.25, 190.0, 140.0, 0.01, 0.002, 0.03), 0, 0.6, false);
  return finish(std::move(out), 0.55, 0.06);
}

// Rice: the sack's dull thump, then the hiss of grains settling inside it.
Stereo itemRice() {
  Rng rng(0x4252494E);
  Mono out = thump(0.5, 110.0, 58.0, 0.02, 0.002, 0.06);
  mixInto(out, noiseBurst(rng, 0.2, 0.001, 0.03, 500.0, 0.7, Band::Low), 0, 0.6, false);
  Mono hiss = crackle(rng, 0.42, 900.0, 6000.0, 0.0012);
  mixInto(out, hiss, samples(0.05), 0.35, false);
  return finish(std::move(out), 0.6, 0.1);
}

// Dates: a soft knock on a small wooden box.
Stereo itemDates() {
  Rng rng(0x4B484152);
  Mono out = knock(rng, {{310.0, 1.0}, {760.0, 0.6}, {1330.0, 0.4}}, 0.07, 0.25, 700.0);
  OnePole soft(2500.0);
  for (float& v : out) v = static_cast<float>(soft.step(v));
  return finish(std::move(out), 0.55, 0.06);
}

// Yogurt: the pop of a plastic lid pressed on its tub.
Stereo itemYogurt() {
  Rng rng(0x4D415354);
  Mono out = silence(0.2);
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double f = 450.0 + 900.0 * std::exp(-t / 0.012);
    phase += 2.0 * kPi * f / kRate;
    out[i] = static_cast<float>(std::sin(phase) * std::min(1.0, t / 0.001) * std::exp(-t / 0.025));
  }
  mixInto(out, noiseBurst(rng, 0.03, 0.0002, 0.003, 3000.0, 1.0, Band::High), 0, 0.5, false);
  return finish(std::move(out), 0.5, 0.05);
}

// Tomato paste: a tin can knocking on the shelf, metal ringing under a dull body.
Stereo itemTomatopaste() {
  Rng rng(0x52554247);
  Body tin;
  const double modes[][3] = {{880.0, 0.25, 1.0}, {1530.0, 0.18, 0.7}, {2440.0, 0.12, 0.5}, {3710.0, 0.08, 0.3}};
  for (const auto& m : modes) tin.add(m[0], m[1], m[2]);
  Mono out = silence(0.4);
  mixInto(out, ping(tin, 0.4, 1.0), samples(0.003), 1.0, false);
  mixInto(out, thump(0.2, 240.0, 180.0, 0.01, 0.001, 0.03), samples(0.003), 0.5, false);
  mixInto(out, noiseBurst(rng, 0.03, 0.0003, 0.004, 4000.0, 1.0, Band::Mid), samples(0.003), 0.5, false);
  return finish(std::move(out), 0.55, 0.1);
}

// Sugar: a box of sugar lumps shaken twice, crisp rattles of hard little cubes.
Stereo itemSugar() {
  Rng rng(0x51414E44);
  Mono out = silence(0.45);
  for (const double t : {0.0, 0.2}) {
    Mono shake = silence(0.2);
    for (int k = 0; k < 26; ++k) {
      const double at = rng.uniform() * 0.16;
      const double swell = std::sin(kPi * at / 0.16);
      Body lump;
      lump.add(2600.0 + 2400.0 * rng.uniform(), 0.012, 1.0);
      mixInto(shake, ping(lump, 0.03, 1.0), samples(at), swell * (0.3 + 0.7 * rng.uniform()), false);
    }
    mixInto(out, shake, samples(t + 0.01), 1.0, false);
  }
  return finish(std::move(out), 0.5, 0.05);
}

// The shop's coin: two bright metal clinks, a coin dropped on the counter and settling.
Stereo shopCoin() {
  Body coin;
  coin.add(2350.0, 0.3, 1.0);
  coin.add(2350.0 * 2.76, 0.16, 0.45);
  coin.add(2350.0 * 5.4, 0.08, 0.2);
  Mono out = silence(0.4);
  mixInto(out, ping(coin, 0.4, 1.0), samples(0.003), 1.0, false);
  Body again = coin;
  mixInto(out, ping(again, 0.3, 0.6), samples(0.085), 0.6, false);
  return finish(std::move(out), 0.6, 0.08);
}

// The shift clock: a tick and a slightly lower tock in exactly one second, silent at both ends so
// it loops without a seam.
Stereo shopTick() {
  Rng rng(0x5449434B);
  Mono out = silence(1.0);
  for (const auto& [t, f] : {std::pair{0.03, 2900.0}, std::pair{0.53, 2300.0}}) {
    Body tick;
    tick.add(f, 0.012, 1.0);
    tick.add(f * 1.9, 0.006, 0.4);
    mixInto(out, ping(tick, 0.08, 1.0), samples(t), 1.0, false);
    mixInto(out, noiseBurst(rng, 0.02, 0.0002, 0.0015, 5000.0, 0.8, Band::Mid), samples(t), 0.5, false);
  }
  normalise(out, 0.45);
  fadeEdges(out, 0.005, 0.005);
  return mono(std::move(out));
}

// Closing time: the little bell on the shop's door, swinging on its spring and dying away.
Stereo shopBell() {
  Mono out = silence(1.5);
  auto bell = [](double f) {
    Body b;
    const double ratios[] = {1.0, 2.41, 3.9, 5.8};
    const double decays[] = {0.9, 0.5, 0.3, 0.18};
    const double gains[] = {1.0, 0.5, 0.3, 0.15};
    for (int i = 0; i < 4; ++i) b.add(f * ratios[i], decays[i], gains[i]);
    return b;
  };
  const double strikes[][2] = {{0.005, 1.0}, {0.13, 0.8}, {0.24, 0.65}, {0.36, 0.5}, {0.5, 0.35}, {0.66, 0.22}};
  for (int k = 0; k < 6; ++k) {
    const double f = k % 2 == 0 ? 1975.5 : cents(1975.5, -30.0);
    mixInto(out, ping(bell(f), 1.5 - strikes[k][0], strikes[k][1]), samples(strikes[k][0]), 1.0, false);
  }
  return finish(std::move(out), kEffectPeak, 0.35);
}

// ---------------------------------------------------------------------------------------------
// Music
//
// A tune is a melody written as "degree:eighths" pairs ("r" rests, "|" marks bars), played over a
// plucked bass and a tombak. Degrees count steps of the mode from its tonic and may go below 0 or
// past the octave. Everything is laid into a buffer exactly one loop long; what rings past the end
// carries on at the start, so the loop has no seam.

constexpr int kRest = 1000;

struct Note {
  int degree;
  int eighths;
};

std::vector<Note> parseScore(const std::string& score, int eighthsPerBar) {
  std::vector<Note> notes;
  std::string spaced;
  for (char c : score) spaced += c == '|' ? std::string(" | ") : std::string(1, c);
  std::istringstream in(spaced);
  std::string token;
  int bar = 0;
  auto closeBar = [&] {
    if (bar != 0 && bar != eighthsPerBar) throw std::logic_error("a bar of the score does not add up: " + score);
    bar = 0;
  };
  while (in >> token) {
    if (token == "|") {
      closeBar();
      continue;
    }
    const auto colon = token.find(':');
    if (colon == std::string::npos) throw std::logic_error("bad note in score: " + token);
    const std::string what = token.substr(0, colon);
    const int eighths = std::stoi(token.substr(colon + 1));
    notes.push_back({what == "r" ? kRest : std::stoi(what), eighths});
    bar += eighths;
  }
  closeBar();
  return notes;
}

// The notes of `notes` from bar `bar` (counted from 0) on.
std::vector<Note> fromBar(const std::vector<Note>& notes, int bar, int eighthsPerBar) {
  int pos = 0;
  auto it = notes.begin();
  while (it != notes.end() && pos < bar * eighthsPerBar) pos += (it++)->eighths;
  return {it, notes.end()};
}

struct Mode7 {
  double tonicHz;
  double steps[7];  // the seven steps of the mode above the tonic, in cents

  double freq(int degree) const {
    const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    const int step = degree - octave * 7;
    return cents(tonicHz, steps[step] + 1200.0 * octave);
  }
};

// Mahur: bright and festive, close to a major scale.
constexpr Mode7 kMahurC{261.63, {0, 200, 400, 500, 700, 900, 1100}};
// Shur: the second step is koron, lowered by about a quarter tone; tender and intimate.
constexpr Mode7 kShurD{293.66, {0, 150, 300, 500, 700, 800, 1000}};

struct Band3 {
  Mono melody;
  Mono bass;
  Mono drums;
};

struct Voice {
  StringNote sound;
  double gain;
};

// A melody note onset, nudged slightly so it does not sound machine-made.
std::size_t humanOnset(double seconds, Rng& rng) { return samples(std::max(0.0, seconds + rng.bipolar() * 0.004)); }

void playMelody(Mono& dst, const std::vector<Note>& notes, const Mode7& mode, int octaveShift, double eighth,
                double offset, int eighthsPerBar, const Voice& voice, bool tremolo, Rng& rng) {
  int pos = 0;
  for (const Note& n : notes) {
    if (n.degree != kRest) {
      const double start = offset + pos * eighth;
      StringNote s = voice.sound;
      s.freqHz = mode.freq(n.degree + 7 * octaveShift);
      const bool downbeat = pos % eighthsPerBar == 0;
      s.velocity = std::clamp(voice.sound.velocity * (downbeat ? 1.0 : 0.86) + rng.bipolar() * 0.05, 0.1, 1.0);
      mixInto(dst, renderString(s, rng), humanOnset(start, rng), voice.gain, true);
      if (n.eighths >= 4) {
        // A long note: the grace of the note above just before it (tekyeh), then, on the santur,
        // a light tremolo (riz) that keeps it sounding.
        StringNote grace = s;
        grace.freqHz = mode.freq(n.degree + 1 + 7 * octaveShift);
        grace.velocity *= 0.35;
        mixInto(dst, renderString(grace, rng), humanOnset(std::max(0.0, start - 0.07), rng), voice.gain, true);
        if (tremolo) {
          StringNote riz = s;
          for (double t = start + eighth; t < start + (n.eighths - 1) * eighth; t += eighth / 4.0) {
            riz.velocity = s.velocity * (0.22 + 0.08 * rng.uniform());
            mixInto(dst, renderString(riz, rng), humanOnset(t, rng), voice.gain, true);
          }
        } else {
          StringNote again = s;
          again.velocity *= 0.45;
          mixInto(dst, renderString(again, rng), humanOnset(start + (n.eighths / 2) * eighth, rng), voice.gain, true);
        }
      }
    }
    pos += n.eighths;
  }
}

// The tombak's "dom": the deep stroke at the centre of the skin.
Mono tombakDom(Rng& rng) {
  Mono d = thump(0.5, 110.0, 62.0, 0.025, 0.002, 0.16);
  const Mono skin = thump(0.3, 170.0, 100.0, 0.02, 0.002, 0.07);
  mixInto(d, skin, 0, 0.3, false);
  mixInto(d, noiseBurst(rng, 0.05, 0.0005, 0.008, 800.0, 0.7, Band::Low), 0, 0.25, false);
  return d;
}

// The tombak's "tak": a finger on the rim.
Mono tombakTak(Rng& rng) {
  Mono t = noiseBurst(rng, 0.15, 0.0005, 0.018, 2200.0, 2.5, Band::Mid);
  for (float& v : t) v *= 1.6f;
  mixInto(t, thump(0.15, 560.0, 520.0, 0.01, 0.001, 0.04), 0, 0.4, false);
  mixInto(t, thump(0.12, 1150.0, 1150.0, 0.01, 0.001, 0.025), 0, 0.2, false);
  return t;
}

struct Stroke {
  int eighth;
  bool dom;
  double velocity;
};

void playDrums(Mono& dst, const std::vector<Stroke>& pattern, const std::vector<Stroke>& lastBar, int bars,
               int eighthsPerBar, double eighth, double offset, Rng& rng) {
  for (int bar = 0; bar < bars; ++bar) {
    for (const Stroke& s : (bar == bars - 1 ? lastBar : pattern)) {
      const double t = offset + (bar * eighthsPerBar + s.eighth) * eighth;
      const Mono hit = s.dom ? tombakDom(rng) : tombakTak(rng);
      mixInto(dst, hit, humanOnset(t, rng), s.velocity * (0.9 + 0.1 * rng.uniform()), true);
    }
  }
}

// Root of each bar on the plucked bass: the root on the first beat, its fifth halfway through.
void playBass(Mono& dst, const std::vector<int>& roots, const Mode7& mode, int eighthsPerBar, double eighth,
              double offset, const Voice& voice, Rng& rng) {
  for (std::size_t bar = 0; bar < roots.size(); ++bar) {
    const double start = offset + static_cast<double>(bar) * eighthsPerBar * eighth;
    StringNote s = voice.sound;
    s.freqHz = mode.freq(roots[bar] - 7);
    mixInto(dst, renderString(s, rng), humanOnset(start, rng), voice.gain, true);
    if (bar + 1 == roots.size()) continue;  // the last bar breathes before the loop comes round
    s.freqHz = mode.freq(roots[bar] + 4 - 7);
    s.velocity *= 0.7;
    mixInto(dst, renderString(s, rng), humanOnset(start + (eighthsPerBar / 2) * eighth, rng), voice.gain, true);
  }
}

// Mixes the parts into a warm, slightly roomy stereo loop.
Stereo mixLoop(const Band3& band, double melodyPan, double bassPan, double roomSize, double wet, double warmHz) {
  Stereo out{Mono(band.melody.size(), 0.0f), Mono(band.melody.size(), 0.0f)};
  auto gains = [](double pan) { return std::pair{std::cos(pan * 0.5 * kPi), std::sin(pan * 0.5 * kPi)}; };
  const auto [ml, mr] = gains(melodyPan);
  const auto [bl, br] = gains(bassPan);
  const double d = std::sqrt(0.5);
  for (std::size_t i = 0; i < out.left.size(); ++i) {
    out.left[i] = static_cast<float>(band.melody[i] * ml + band.bass[i] * bl + band.drums[i] * d);
    out.right[i] = static_cast<float>(band.melody[i] * mr + band.bass[i] * br + band.drums[i] * d);
  }
  int spread = 0;
  for (Mono* m : {&out.left, &out.right}) {
    Room room(roomSize, 0.35, spread);
    OnePole warm(warmHz);
    DcBlock dc;
    processLoop(*m, [&](double v) { return dc.step(warm.step(v + wet * room.step(v))); });
    spread += 23;
  }
  normalise(out, kMusicPeak);
  return out;
}

// The town: Mahur in a lilting 6/8, santur over a tar bass and a light tombak. 16 bars, 30 s.
Stereo musicTown() {
  Rng rng(0x544F574E);
  constexpr int kBar = 6;
  constexpr double kEighth = 60.0 / 64.0 / 3.0;  // dotted quarter at 64
  constexpr int kBars = 16;
  constexpr double kOffset = 0.06;
  const double length = kBars * kBar * kEighth;
  const std::vector<Note> melody = parseScore(
      "0:2 2:1 4:2 5:1 | 4:3 2:3 | 3:2 5:1 4:2 3:1 | 2:3 1:3 |"
      "0:2 2:1 4:2 7:1 | 6:2 5:1 4:3 | 3:2 2:1 1:2 2:1 | 0:6 |"
      "7:2 6:1 5:2 4:1 | 5:3 4:3 | 3:2 4:1 5:2 3:1 | 4:3 2:3 |"
      "5:2 4:1 3:2 2:1 | 3:2 2:1 1:3 | 2:2 1:1 -1:2 1:1 | 0:3 r:3",
      kBar);
  Band3 band{silence(length), silence(length), silence(length)};
  const Voice santur{
      {.freqHz = 0, .velocity = 0.8, .decaySeconds = 1.6, .brightness = 0.55, .pluckPosition = 0.13, .hammered = true},
      1.0};
  playMelody(band.melody, melody, kMahurC, 1, kEighth, kOffset, kBar, santur, true, rng);
  const Voice tar{
      {.freqHz = 0, .velocity = 0.6, .decaySeconds = 1.0, .brightness = 0.3, .pluckPosition = 0.2, .hammered = false},
      0.9};
  playBass(band.bass, {0, 0, 3, 4, 0, 4, 4, 0, 5, 3, 3, 0, 3, 4, 4, 0}, kMahurC, kBar, kEighth, kOffset, tar, rng);
  playDrums(band.drums, {{0, true, 1.0}, {2, false, 0.45}, {3, true, 0.6}, {5, false, 0.35}},
            {{0, true, 0.8}, {2, false, 0.3}}, kBars, kBar, kEighth, kOffset, rng);
  for (float& v : band.drums) v *= 0.35f;
  return mixLoop(band, 0.38, 0.62, 1.4, 0.22, 7500.0);
}

// Home: Shur, slow and quiet, a tar alone at first and a santur joining softly. 8 bars, 30 s.
Stereo musicHome() {
  Rng rng(0x484F4D45);
  constexpr int kBar = 8;
  constexpr double kEighth = 60.0 / 64.0 / 2.0;  // quarter at 64
  constexpr int kBars = 8;
  constexpr double kOffset = 0.06;
  const double length = kBars * kBar * kEighth;
  const std::vector<Note> melody = parseScore(
      "0:2 1:1 2:1 1:2 0:2 | -1:2 0:2 1:4 | 2:2 3:1 2:1 1:2 2:2 | 1:4 0:4 |"
      "3:2 4:2 5:1 4:1 3:2 | 2:2 3:1 2:1 1:4 | 2:2 1:2 0:2 -1:2 | 0:4 r:4",
      kBar);
  Band3 band{silence(length), silence(length), silence(length)};
  const Voice tar{
      {.freqHz = 0, .velocity = 0.75, .decaySeconds = 1.8, .brightness = 0.4, .pluckPosition = 0.18, .hammered = false},
      1.0};
  playMelody(band.melody, melody, kShurD, 0, kEighth, kOffset, kBar, tar, false, rng);
  // The santur answers the second half an octave up, an eighth behind, barely there.
  const std::vector<Note> secondHalf = fromBar(melody, 4, kBar);
  const Voice santur{
      {.freqHz = 0, .velocity = 0.5, .decaySeconds = 1.4, .brightness = 0.35, .pluckPosition = 0.13, .hammered = true},
      0.35};
  playMelody(band.melody, secondHalf, kShurD, 1, kEighth, kOffset + (4 * kBar + 1) * kEighth, kBar, santur, false, rng);
  const Voice bass{
      {.freqHz = 0, .velocity = 0.5, .decaySeconds = 1.6, .brightness = 0.25, .pluckPosition = 0.22, .hammered = false},
      0.8};
  playBass(band.bass, {0, -1, 0, 0, 3, 0, -1, 0}, kShurD, kBar, kEighth, kOffset, bass, rng);
  playDrums(band.drums, {{0, true, 0.7}, {4, true, 0.45}, {6, false, 0.2}}, {{0, true, 0.5}}, kBars, kBar, kEighth,
            kOffset, rng);
  for (float& v : band.drums) v *= 0.25f;
  return mixLoop(band, 0.45, 0.58, 1.8, 0.26, 5500.0);
}

// The end of a good shift: a santur runs up the Mahur scale to a ringing chord, with a tombak.
Stereo shopWin() {
  Rng rng(0x57494E21);
  Mono out = silence(2.0);
  const StringNote santur{
      .freqHz = 0, .velocity = 0.85, .decaySeconds = 1.4, .brightness = 0.6, .pluckPosition = 0.13, .hammered = true};
  const int run[] = {0, 2, 4, 5, 7};
  for (int k = 0; k < 5; ++k) {
    StringNote s = santur;
    s.freqHz = kMahurC.freq(run[k] + 7);
    mixInto(out, renderString(s, rng), samples(0.02 + k * 0.11), 0.8, false);
  }
  for (const int degree : {7, 9, 11, 14}) {
    StringNote s = santur;
    s.freqHz = kMahurC.freq(degree + 7);
    s.decaySeconds = 1.8;
    for (double t = 0.6; t < 1.5; t += 0.06) {
      s.velocity = t < 0.62 ? 0.9 : 0.3 * (1.5 - t);
      mixInto(out, renderString(s, rng), samples(t + 0.004 * degree), 0.6, false);
    }
  }
  for (const double t : {0.02, 0.35, 0.6}) mixInto(out, tombakDom(rng), samples(t), 0.8, false);
  mixInto(out, tombakTak(rng), samples(0.47), 0.5, false);
  Room room(1.0, 0.4, 0);
  for (float& v : out) v = static_cast<float>(v + 0.2 * room.step(v));
  normalise(out, kEffectPeak);
  fadeEdges(out, 0.002, 0.4);
  return mono(std::move(out));
}

// Mahur on G for the shop.
constexpr Mode7 kMahurG{196.0, {0, 200, 400, 500, 700, 900, 1100}};

// The shop: Mahur on G in a quick 2/4, santur over a tar bass and a busy tombak. 24 bars, 25.7 s.
Stereo musicShop() {
  Rng rng(0x53484F50);
  constexpr int kBar = 4;
  constexpr double kEighth = 60.0 / 112.0 / 2.0;  // quarter at 112
  constexpr int kBars = 24;
  constexpr double kOffset = 0.06;
  const double length = kBars * kBar * kEighth;
  const std::vector<Note> melody = parseScore(
      "4:1 4:1 5:1 4:1 | 2:2 0:2 | 1:1 2:1 3:1 4:1 | 2:4 |"
      "4:1 4:1 5:1 7:1 | 6:2 5:2 | 4:1 3:1 2:1 1:1 | 0:4 |"
      "7:1 6:1 5:1 6:1 | 7:2 4:2 | 5:1 4:1 3:1 5:1 | 4:4 |"
      "3:1 2:1 3:1 4:1 | 5:2 3:2 | 2:1 1:1 2:1 -1:1 | 0:4 |"
      "0:1 2:1 4:1 7:1 | 6:2 4:2 | 5:1 4:1 3:1 2:1 | 3:4 |"
      "4:1 5:1 4:1 2:1 | 3:2 1:2 | 2:1 1:1 -1:1 1:1 | 0:2 r:2",
      kBar);
  Band3 band{silence(length), silence(length), silence(length)};
  const Voice santur{
      {.freqHz = 0, .velocity = 0.75, .decaySeconds = 1.2, .brightness = 0.6, .pluckPosition = 0.13, .hammered = true},
      1.0};
  playMelody(band.melody, melody, kMahurG, 1, kEighth, kOffset, kBar, santur, true, rng);
  const Voice tar{
      {.freqHz = 0, .velocity = 0.6, .decaySeconds = 0.8, .brightness = 0.35, .pluckPosition = 0.2, .hammered = false},
      0.9};
  playBass(band.bass, {0, 0, 4, 0, 0, 4, 4, 0, 3, 0, 3, 0, 3, 3, 4, 0, 0, 4, 3, 3, 0, 4, 4, 0}, kMahurG, kBar, kEighth,
           kOffset, tar, rng);
  playDrums(band.drums, {{0, true, 1.0}, {1, false, 0.35}, {2, true, 0.55}, {3, false, 0.45}}, {{0, true, 0.8}}, kBars,
            kBar, kEighth, kOffset, rng);
  for (float& v : band.drums) v *= 0.32f;
  return mixLoop(band, 0.4, 0.6, 1.2, 0.2, 8000.0);
}

}  // namespace

const std::vector<Clip>& allClips() {
  static const std::vector<Clip> clips = {
      {"ring.ogg", ring},
      {"footstep.ogg", footstep},
      {"buy.ogg", buy},
      {"coin.ogg", coin},
      {"click.ogg", click},
      {"music_town.ogg", musicTown},
      {"music_home.ogg", musicHome},
      {"bell.ogg", bell},
      {"whoosh.ogg", whoosh},
      {"item_bread.ogg", itemBread},
      {"item_milk.ogg", itemMilk},
      {"item_cheese.ogg", itemCheese},
      {"item_eggs.ogg", itemEggs},
      {"item_tea.ogg", itemTea},
      {"item_rice.ogg", itemRice},
      {"item_dates.ogg", itemDates},
      {"item_yogurt.ogg", itemYogurt},
      {"item_tomatopaste.ogg", itemTomatopaste},
      {"item_sugar.ogg", itemSugar},
      {"shop_coin.ogg", shopCoin},
      {"shop_tick.ogg", shopTick},
      {"shop_bell.ogg", shopBell},
      {"shop_win.ogg", shopWin},
      {"shop_music.ogg", musicShop},
  };
  return clips;
}

}  // namespace soundgen
