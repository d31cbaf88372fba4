// Frames per second of the SDL front end's software renderer at 1280x720 on SDL's offscreen
// video driver: a world of 500 shapes and sprites under 50 right-to-left text widgets, and the
// cost of laying out and rasterising one text block when it is not cached.

#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "bench/text/persian_corpus.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/registry.h"
#include "engine/render.h"
#include "engine/sdl/sdl_platform.h"
#include "engine/widgets.h"
#include "engine/world.h"

namespace {

const char* const kSentences[] = {
    "سلام، به شهر خوش آمدید. امروز ۳ مشتری داریم.",
    "قیمت: ۱۲۵ سکه (نسخهٔ SDL2 و 2.20)",
    "سفارش بعدی را به خانهٔ آقای رضایی ببر.",
    "می‌خواهی شاگرد استخدام کنی؟",
    "کد هدیه را وارد کن: 4821",
};

// The game's fonts and one generated 64x64 image, in a folder of their own.
std::filesystem::path BenchAssets() {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / "kavel_sdl_bench_assets";
  fs::create_directories(dir / "fonts");
  fs::create_directories(dir / "images");
  for (const char* f : {"Vazirmatn-Regular.ttf", "Vazirmatn-Bold.ttf"})
    fs::copy_file(fs::path(KAVEL_BENCH_ASSETS) / "fonts" / f, dir / "fonts" / f, fs::copy_options::overwrite_existing);
  engine::sdl::SurfacePtr image(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888));
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(image->pixels) + y * image->pitch);
      Uint32 alpha = (x - 32) * (x - 32) + (y - 32) * (y - 32) < 30 * 30 ? 0xFF : 0x00;
      row[x] = (alpha << 24) | (static_cast<Uint32>(x * 4) << 16) | (static_cast<Uint32>(y * 4) << 8) | 0x80;
    }
  IMG_SavePNG(image.get(), (dir / "images" / "ball.png").string().c_str());
  return dir;
}

void Populate(engine::World& world, int things, int labels) {
  engine::Random random;
  random.Seed(7);
  auto* cam = world.CreateObject("Camera");
  cam->transform().localPosition = {0, 0, -10};
  cam->AddComponent<engine::Camera>();
  for (int i = 0; i < things; ++i) {
    auto* o = world.CreateObject("Thing");
    o->transform().localPosition = {random.Range(-8.5f, 8.5f), random.Range(-4.5f, 4.5f), random.Range(0.0f, 5.0f)};
    engine::Color c{random.Range(0.0f, 1.0f), random.Range(0.0f, 1.0f), random.Range(0.0f, 1.0f), 0.9f};
    if (i % 5 == 4) {
      // Every fifth a sprite: a scaled, tinted texture copy with alpha.
      auto* s = o->AddComponent<engine::SpriteRenderer>();
      s->image.name = "ball";
      s->size = {random.Range(0.3f, 1.5f), random.Range(0.3f, 1.5f)};
      s->color = c;
      s->sortingOrder = i % 3;
      continue;
    }
    auto* s = o->AddComponent<engine::ShapeRenderer>();
    s->shape = static_cast<engine::ShapeRenderer::Shape>(i % 3);
    s->size = {random.Range(0.3f, 1.5f), random.Range(0.3f, 1.5f)};
    s->color = c;
    s->sortingOrder = i % 3;
  }
  auto* canvas = world.CreateObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  for (int i = 0; i < labels; ++i) {
    auto* o = world.CreateObject("Label", canvas);
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->anchor = {0, 0};
    rt->pivot = {0, 0};
    rt->position = {20.0f + static_cast<float>(i % 5) * 380, 20.0f + static_cast<float>(i / 5) * 105};
    rt->size = {360, 100};
    auto* t = o->AddComponent<engine::RtlText>();
    t->text = kSentences[i % 5];
    t->fontSize = 30;
    t->color = engine::Color::White();
  }
}

struct Setup {
  engine::ComponentRegistry registry;
  std::unique_ptr<engine::World> world;
  std::unique_ptr<engine::sdl::SdlPlatform> platform;
  explicit Setup(int things = 500, int labels = 50) {
    engine::RegisterEngineComponents(registry);
    world = std::make_unique<engine::World>(registry, BenchAssets());
    world->store.OpenInMemory();
    Populate(*world, things, labels);
    engine::sdl::SdlPlatform::Options options;
    options.sound = false;
    platform = engine::sdl::SdlPlatform::Create(*world, options);
  }
  ~Setup() { platform.reset(); }
};

void BM_FrameSoftware1280x720(benchmark::State& state) {
  Setup s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!s.platform) {
    state.SkipWithError("no SDL window");
    return;
  }
  s.platform->Present(*s.world);  // builds the text textures once
  for (auto _ : state) s.platform->Present(*s.world);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameSoftware1280x720)
    ->Args({500, 50})
    ->Args({500, 0})
    ->Args({0, 50})
    ->ArgNames({"things", "labels"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_TextBlockUncached(benchmark::State& state) {
  Setup s;
  if (!s.platform) {
    state.SkipWithError("no SDL window");
    return;
  }
  auto& text = s.platform->drawer().text();
  engine::sdl::TextStyle style;
  style.pixelSize = 20;
  style.rtl = true;
  style.alignment = engine::TextAlign::Right;
  style.lineSpacing = 1.25f;
  style.wrapWidth = 240;
  int n = 0;
  for (auto _ : state) {
    // A new width each time misses the cache: layout, shaping and rasterising every time.
    style.wrapWidth = 240 + (n++ % 1000);
    benchmark::DoNotOptimize(text.Get(kSentences[0], style));
    text.EndFrame();
  }
}
BENCHMARK(BM_TextBlockUncached)->Unit(benchmark::kMicrosecond);

// Laying out a right-to-left paragraph of 75 words that the text cache does not hold: breaking it
// into lines at 600 pixels with the game's font at 30 pixels (no rasterising). Before each word
// was measured once: 1.65 ms; before each distinct run was shaped once per text: 0.38 ms. The
// paragraph is the game's five sample sentences again and again (15 distinct words), so since
// then its lines repeat too; the second paragraph is 75 words of the Persian corpus, whose words
// repeat about as a dialogue's do (before: 0.37 ms).
void BM_RtlParagraphLayout75Words(benchmark::State& state) {
  Setup s(0, 0);
  if (!s.platform) {
    state.SkipWithError("no SDL window");
    return;
  }
  std::string paragraph;
  if (state.range(0) == 0) {
    for (int words = 0; words < 75;) {
      std::string sentence = kSentences[words % 5];
      for (char c : sentence) words += c == ' ' ? 1 : 0;
      ++words;
      if (!paragraph.empty()) paragraph += ' ';
      paragraph += sentence;
    }
  } else {
    int words = 0;
    for (const std::string& sentence : PersianCorpus(200)) {
      for (size_t at = 0; at <= sentence.size() && words < 75;) {
        size_t space = std::min(sentence.find(' ', at), sentence.size());
        if (!paragraph.empty()) paragraph += ' ';
        paragraph.append(sentence, at, space - at);
        ++words;
        at = space + 1;
      }
      if (words >= 75) break;
    }
  }
  engine::sdl::TextStyle style;
  style.pixelSize = 30;
  style.rtl = true;
  style.alignment = engine::TextAlign::Right;
  style.wrapWidth = 600;
  auto& text = s.platform->drawer().text();
  for (auto _ : state) benchmark::DoNotOptimize(text.Layout(paragraph, style));
}
BENCHMARK(BM_RtlParagraphLayout75Words)->Arg(0)->Arg(1)->ArgNames({"corpus"})->Unit(benchmark::kMicrosecond);


// The first frame that shows a text far longer than its box (a dialogue box of 1500x260 at
// 1280x720's scale): fitting, cutting after the last word that fits and rasterising what shows.
// A new text every iteration, so nothing comes from the caches. Goal: 10 000 letters within 20 ms.
// Before texts were cut: 50 000 letters cost 441 ms and 249 MiB.
void BM_FirstFrameOfALongText(benchmark::State& state) {
  Setup s(0, 0);
  if (!s.platform) {
    state.SkipWithError("no SDL window");
    return;
  }
  // Persian letters take two bytes each in UTF-8.
  std::string longText;
  for (const std::string& sentence : PersianCorpus(20000)) {
    if (static_cast<int64_t>(longText.size()) / 2 >= state.range(0)) break;
    longText += sentence + " ";
  }
  engine::GameObject* canvas = s.world->CreateObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  engine::GameObject* box = s.world->CreateObject("Box", canvas);
  auto* rect = box->AddComponent<engine::RectTransform>();
  rect->size = {1500, 260};
  auto* label = box->AddComponent<engine::RtlText>();
  label->fontSize = 44;
  int n = 0;
  for (auto _ : state) {
    label->text = std::to_string(n++) + " " + longText;
    s.platform->Present(*s.world);
  }
}
BENCHMARK(BM_FirstFrameOfALongText)->Arg(1000)->Arg(10000)->Arg(50000)->ArgNames({"letters"})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  engine::Log::SetQuiet(true);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
