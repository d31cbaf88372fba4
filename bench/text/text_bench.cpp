// Speed of the game's Persian text conversion against FriBidi's own conversion of the same
// text (bidi reordering with Arabic joining and shaping), in characters per second.
//
// Each benchmark converts every sentence of one corpus once per iteration. Our converters
// read UTF-16 and FriBidi reads UTF-32; each corpus is prepared in its converter's own form
// before timing. After the runs the program prints ours / FriBidi for each converter.

#include <benchmark/benchmark.h>
#include <fribidi.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/text/persian_corpus.h"
#include "text/Fa.h"
#include "text/PersianChar.h"
#include "text/utf.h"

namespace {

constexpr std::size_t kCorpusWords = 12000;
constexpr const char* kRateCounter = "chars_per_second";

struct Corpus {
  std::vector<std::u16string> utf16;
  std::vector<std::vector<FriBidiChar>> utf32;
  std::size_t characters = 0;
};

const Corpus& SharedCorpus() {
  static const Corpus corpus = [] {
    Corpus c;
    for (const std::string& sentence : PersianCorpus(kCorpusWords)) {
      std::u16string units = utf::Utf8ToUtf16(sentence);
      std::vector<FriBidiChar> codePoints;
      for (std::size_t i = 0; i < units.size();) codePoints.push_back(utf::NextCodePoint(units, i));
      c.characters += codePoints.size();
      c.utf16.push_back(std::move(units));
      c.utf32.push_back(std::move(codePoints));
    }
    return c;
  }();
  return corpus;
}

void ReportRate(benchmark::State& state, std::size_t characters) {
  state.counters[kRateCounter] =
      benchmark::Counter(static_cast<double>(characters) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}

void BM_DisplayPersianText(benchmark::State& state) {
  const Corpus& corpus = SharedCorpus();
  const PersianChar convertor;
  for (auto _ : state) {
    for (const std::u16string& sentence : corpus.utf16) {
      std::u16string shown = convertor.DisplayPersianText(sentence);
      benchmark::DoNotOptimize(shown.data());
    }
  }
  ReportRate(state, corpus.characters);
}
BENCHMARK(BM_DisplayPersianText)->Unit(benchmark::kMillisecond);

void BM_faConvert(benchmark::State& state) {
  const Corpus& corpus = SharedCorpus();
  for (auto _ : state) {
    for (const std::u16string& sentence : corpus.utf16) {
      std::u16string shown = Fa::faConvert(sentence);
      benchmark::DoNotOptimize(shown.data());
    }
  }
  ReportRate(state, corpus.characters);
}
BENCHMARK(BM_faConvert)->Unit(benchmark::kMillisecond);

// fribidi_log2vis resolves the paragraph's levels, joins and shapes Arabic letters with the
// library's default flags (FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC) and reorders the
// line into visual order: the same job as DisplayPersianText.
void BM_FriBidi(benchmark::State& state) {
  const Corpus& corpus = SharedCorpus();
  std::vector<FriBidiChar> visual;
  for (auto _ : state) {
    for (const std::vector<FriBidiChar>& sentence : corpus.utf32) {
      visual.resize(sentence.size() + 1);
      FriBidiParType direction = FRIBIDI_PAR_RTL;
      const auto length = static_cast<FriBidiStrIndex>(sentence.size());
      if (!fribidi_log2vis(sentence.data(), length, &direction,
                           visual.data(), nullptr, nullptr, nullptr)) {
        state.SkipWithError("fribidi_log2vis failed");
        return;
      }
      benchmark::DoNotOptimize(visual.data());
    }
  }
  ReportRate(state, corpus.characters);
}
BENCHMARK(BM_FriBidi)->Unit(benchmark::kMillisecond);

// The console report, keeping each benchmark's rate for the comparison at the end.
class RateReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& reports) override {
    ConsoleReporter::ReportRuns(reports);
    for (const Run& run : reports) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      const auto counter = run.counters.find(kRateCounter);
      if (counter == run.counters.end()) continue;
      Rate& rate = rates[run.run_name.function_name];
      rate.sum += counter->second.value;
      rate.count += 1;
    }
  }

  // Mean characters per second of a benchmark, or 0 if it did not run.
  double MeanRate(const std::string& name) const {
    const auto found = rates.find(name);
    return found == rates.end() ? 0.0 : found->second.sum / found->second.count;
  }

 private:
  struct Rate {
    double sum = 0;
    int count = 0;
  };
  std::map<std::string, Rate> rates;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  const Corpus& corpus = SharedCorpus();
  std::printf("corpus: %zu sentences, %zu characters, at least %zu words\n", corpus.utf16.size(), corpus.characters,
              kCorpusWords);

  RateReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const double fribidi = reporter.MeanRate("BM_FriBidi");
  for (const char* ours : {"BM_DisplayPersianText", "BM_faConvert"}) {
    const double rate = reporter.MeanRate(ours);
    if (rate <= 0 || fribidi <= 0) continue;
    std::printf("%s / BM_FriBidi: %.2f (%.1f vs %.1f million characters per second)\n", ours, rate / fribidi,
                rate / 1e6, fribidi / 1e6);
  }
  return 0;
}
