// Text placement, scaling and the text texture cache.

#include <gtest/gtest.h>

#include "engine/sdl/offscreen.h"
#include "test_world.h"

namespace kavel_sdl_test {
namespace {

using engine::Rect;
using engine::TextAlign;

// The colour FindInk treats as no ink. It must match the panel laid down in SetUp, or the whole
// sheet would count as text.
const Rgb kPaper{255, 255, 255};

// Each test draws over a white sheet that fills the canvas, so whatever FindInk reports is text.
class TextDrawing : public SdlWorldTest {
 protected:
  // Calling this again replaces the renderer along with its text cache, so references taken from
  // the old drawer die with it. The world and its widgets stay as they were.
  void Open(int width, int height) {
    std::string error;
    renderer = engine::sdl::OffscreenRenderer::Create(world->assetsDir(), width, height, error);
    ASSERT_NE(renderer, nullptr) << error;
  }
  // At 1920 by 1080 one reference pixel is one output pixel, which lets tests compare ink with
  // widget rectangles directly. Square corners keep the background from showing at the sheet's
  // edges as ink.
  void SetUp() override {
    Open(1920, 1080);
    canvas = AddCanvas();
    auto* paper = AddWidget(canvas, "Paper", {0, 0, 1920, 1080})->AddComponent<engine::Panel>();
    paper->color = engine::Color::White();
    paper->cornerRadius = 0;
  }
  engine::Text* AddText(const std::string& text, Rect rect) {
    auto* t = AddWidget(canvas, "Plain", rect)->AddComponent<engine::Text>();
    t->text = text;
    t->color = engine::Color::Black();
    return t;
  }
  std::unique_ptr<engine::sdl::OffscreenRenderer> renderer;
  engine::GameObject* canvas = nullptr;
};

// Alignment names a side of the box whatever the reading direction, so right-to-left text set to
// Left must still touch the left edge.
TEST_F(TextDrawing, AlignmentPlacesTheLineInsideTheWidget) {
  const Rect box{200, 300, 1400, 200};
  struct Case {
    const char* what;
    bool rtl;
    TextAlign alignment;
  };
  const Case cases[] = {
      {"right-to-left, right", true, TextAlign::Right},   {"right-to-left, left", true, TextAlign::Left},
      {"right-to-left, centre", true, TextAlign::Center}, {"plain, left", false, TextAlign::Left},
      {"plain, right", false, TextAlign::Right},          {"plain, centre", false, TextAlign::Center},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Graphic* g = nullptr;
    if (c.rtl) {
      auto* t = AddRtlText(canvas, "سلام دنیا", box);
      t->alignment = c.alignment;
      g = t;
    } else {
      auto* t = AddText("Kavel 1000", box);
      t->alignment = c.alignment;
      g = t;
    }
    // The whole output is searched, not only the box, so that stray ink elsewhere widens the
    // bounds and fails the checks.
    Ink ink = FindInk(renderer->Render(*world), {0, 0, 1920, 1080}, kPaper);
    ASSERT_FALSE(ink.empty());
    EXPECT_LT(ink.right - ink.left, 500) << "a short line";
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, box.y + box.h / 2, 20) << "centred vertically";
    // For this box the expected edge is 200 for Left, 1600 for Right and 900 for Center.
    double expected = c.alignment == TextAlign::Left    ? box.x
                      : c.alignment == TextAlign::Right ? box.x + box.w
                                                        : box.x + box.w / 2;
    double edge = c.alignment == TextAlign::Left    ? ink.left
                  : c.alignment == TextAlign::Right ? ink.right
                                                    : (ink.left + ink.right) / 2.0;
    EXPECT_NEAR(edge, expected, 12);
    // The text has to be gone before the next case, or both lines would share one ink box.
    world->Destroy(g->gameObject());
    world->Frame(0, {});
  }
}

// The same world is drawn again at half the output size, so the ink should halve both ways, within
// 4 pixels for rounding.
TEST_F(TextDrawing, FontSizeFollowsTheScreenScale) {
  AddRtlText(canvas, "سلام دنیا", {200, 300, 1400, 200}, 96);
  Ink full = FindInk(renderer->Render(*world), {0, 0, 1920, 1080}, kPaper);
  Open(960, 540);
  Ink half = FindInk(renderer->Render(*world), {0, 0, 960, 540}, kPaper);
  ASSERT_FALSE(full.empty());
  EXPECT_NEAR(half.right - half.left, (full.right - full.left) / 2.0, 4);
  EXPECT_NEAR(half.bottom - half.top, (full.bottom - full.top) / 2.0, 4);
}

// blocksBuilt is a running total while cachedBlocks is what is held now, so together they tell a
// rebuild from an eviction.
TEST_F(TextDrawing, TextureIsBuiltOnceAndDroppedWhenUnused) {
  auto& cache = renderer->drawer().text();
  auto* t = AddRtlText(canvas, "سلام", {200, 300, 1400, 200});
  for (int i = 0; i < 3; ++i) renderer->Render(*world);
  EXPECT_EQ(cache.blocksBuilt(), 1u);

  // Colour and alpha are applied when drawing: a fade does not rebuild.
  t->color = {0.5f, 0.1f, 0.1f, 0.5f};
  renderer->Render(*world);
  EXPECT_EQ(cache.blocksBuilt(), 1u);

  t->text = "خداحافظ";
  renderer->Render(*world);
  EXPECT_EQ(cache.blocksBuilt(), 2u);
  EXPECT_EQ(cache.cachedBlocks(), 2u);
  // Runs kKeepFrames + 1 more frames without the old text. The new text is drawn in each of them,
  // so it must stay without being built again.
  for (uint64_t i = 0; i <= engine::sdl::TextRenderer::kKeepFrames; ++i) renderer->Render(*world);
  EXPECT_EQ(cache.cachedBlocks(), 1u) << "the old text is dropped";
  EXPECT_EQ(cache.blocksBuilt(), 2u);
}

// The fonts folder exists but is empty, so the error has to name the font file itself.
TEST_F(TextDrawing, MissingFontIsNamed) {
  auto empty = std::filesystem::path(::testing::TempDir()) / "kavel_sdl_no_fonts";
  std::filesystem::create_directories(empty / "fonts");
  std::string error;
  auto r = engine::sdl::OffscreenRenderer::Create(empty, 64, 64, error);
  EXPECT_EQ(r, nullptr);
  EXPECT_NE(error.find("Vazirmatn-Regular.ttf"), std::string::npos) << error;
}

}  // namespace

// Text from outside the content can be far longer than its box: it is drawn at the smallest
// size, cut after the last word that fits and ended with "…", and no ink falls outside the box.
TEST_F(TextDrawing, TextTooLongForItsBoxIsCutAfterAWordAndStaysInsideIt) {
  const Rect box{300, 400, 1200, 240};
  std::string words;
  const char* pool[] = {"سلام", "دنیا", "کاول", "بقالی", "۱۲۵", "SDL2", "می‌شه", "قهوه‌خانه"};
  // The size is counted in UTF-8 bytes. Every thirteenth word ends in a newline, so cuts can meet
  // both separators.
  for (int i = 0; words.size() < 60000; ++i) words += std::string(pool[i % 8]) + (i % 13 == 12 ? "\n" : " ");
  std::string oneWord;
  while (oneWord.size() < 6000) oneWord += "ب";
  struct Case {
    const char* what;
    std::string text;
  };
  // The first text stops at the first space from byte 1800 on, so it ends with a whole word and
  // never inside a multi-byte letter.
  const Case cases[] = {
      {"about a thousand letters", words.substr(0, words.find(' ', 1800))},
      {"fifty thousand letters", words},
      {"one word longer than the box", oneWord},
  };
  auto& fonts = renderer->drawer().text();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::sdl::TextStyle style;
    style.pixelSize = 48;
    style.rtl = true;
    const auto fit = engine::sdl::FitText(fonts, c.text, style, static_cast<int>(box.w), static_cast<int>(box.h));
    ASSERT_FALSE(fit.fits);
    // CutToFit must work at the size FitText settled on, not at the 48 asked for.
    style.pixelSize = fit.pixelSize;
    const std::string cut =
        engine::sdl::CutToFit(fonts, c.text, style, static_cast<int>(box.w), static_cast<int>(box.h));
    const std::string ellipsis = "\xE2\x80\xA6";
    // Being strictly longer than the ellipsis proves some text was kept, and keeps the subtraction
    // below from wrapping round.
    ASSERT_GT(cut.size(), ellipsis.size());
    EXPECT_EQ(cut.substr(cut.size() - ellipsis.size()), ellipsis);
    const std::string kept = cut.substr(0, cut.size() - ellipsis.size());
    EXPECT_EQ(c.text.compare(0, kept.size(), kept), 0) << "the cut text is the text's start";
    // kept.size() is the index of the first dropped byte, which should be the separator. The
    // single long word has none, so it may be cut anywhere.
    if (c.text != oneWord) {
      EXPECT_TRUE(c.text[kept.size()] == ' ' || c.text[kept.size()] == '\n') << "cut after a word";
    }
    style.wrapWidth = static_cast<int>(box.w);
    const auto extent = fonts.Measure(cut, style);
    EXPECT_LE(extent.width, box.w);
    EXPECT_LE(extent.height, box.h);
    // One more word would not have fitted.
    const size_t next = c.text.find_first_of(" \n", kept.size() + 1);
    // The search starts past the separator: in "ab cd ef" with "ab" kept, it starts at 3, finds 5
    // and tries "ab cd". The ellipsis is added because a longer cut would need it too.
    if (c.text != oneWord) {
      ASSERT_NE(next, std::string::npos);
      const auto longer = fonts.Measure(c.text.substr(0, next) + ellipsis, style);
      EXPECT_TRUE(longer.width > box.w || longer.height > box.h) << "the cut keeps every word that fits";
    }

    // The widget gets the full text, so this checks that drawing does its own fitting and cutting.
    // Its default size of 48 matches the style above.
    auto* t = AddRtlText(canvas, c.text, box);
    t->color = engine::Color::Black();
    Ink ink = FindInk(renderer->Render(*world), {0, 0, 1920, 1080}, kPaper);
    ASSERT_FALSE(ink.empty());
    // Two pixels of slack on each side: ink may span 298 to 1502 across and 398 to 642 down.
    EXPECT_GE(ink.left, box.x - 2);
    EXPECT_LE(ink.right, box.x + box.w + 2);
    EXPECT_GE(ink.top, box.y - 2);
    EXPECT_LE(ink.bottom, box.y + box.h + 2);
    world->Destroy(t->gameObject());
    world->Frame(0, {});
  }
}

}  // namespace kavel_sdl_test
