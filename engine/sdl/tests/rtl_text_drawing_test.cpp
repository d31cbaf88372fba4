// Right-to-left text drawn with the game's font, judged from the pixels of offscreen frames.

#include <gtest/gtest.h>

#include "engine/sdl/offscreen.h"
#include "test_world.h"

namespace kavel_sdl_test {
namespace {

using engine::Rect;

const Rgb kPaper{255, 255, 255};

struct Sample {
  const char* name;
  const char* text;
};

void PrintTo(const Sample& s, std::ostream* os) { *os << s.name; }

const Sample kSamples[] = {
    {"greeting", "سلام، به شهر خوش آمدید. امروز ۳ مشتری داریم."},
    {"price", "قیمت: ۱۲۵ سکه (نسخهٔ SDL2 و 2.20)"},
    {"zwnj", "می‌خواهم کتاب‌ها را بخوانم و ۲ دفتر بخرم."},
};

class RtlTextDrawing : public SdlWorldTest, public ::testing::WithParamInterface<Sample> {
 protected:
  void SetUp() override {
    std::string error;
    renderer = engine::sdl::OffscreenRenderer::Create(world->assetsDir(), 1920, 1080, error);
    ASSERT_NE(renderer, nullptr) << error;
    canvas = AddCanvas();
    auto* paper = AddWidget(canvas, "Paper", {0, 0, 1920, 1080})->AddComponent<engine::Panel>();
    paper->color = engine::Color::White();
    paper->cornerRadius = 0;
  }
  // Draws the frame (1920x1080: one pixel per reference pixel) and keeps it for a person to see.
  const SDL_Surface& Draw(const std::string& file) {
    const SDL_Surface& frame = renderer->Render(*world);
    EXPECT_TRUE(renderer->SavePng(OutputDir() / file));
    return frame;
  }

  std::unique_ptr<engine::sdl::OffscreenRenderer> renderer;
  engine::GameObject* canvas = nullptr;
};

TEST_P(RtlTextDrawing, WideWidgetHoldsOneRightAlignedLine) {
  const Rect box{160, 200, 1600, 160};
  AddRtlText(canvas, GetParam().text, box);
  Ink ink = FindInk(Draw(std::string(GetParam().name) + "_wide.png"), {0, 0, 1920, 1080}, kPaper);

  ASSERT_FALSE(ink.empty());
  EXPECT_GE(ink.left, box.x - 2) << "ink outside the widget";
  EXPECT_LE(ink.right, box.x + box.w + 2) << "ink outside the widget";
  EXPECT_GE(ink.right, box.x + box.w - 16) << "right-aligned text ends at the widget's right side";
  EXPECT_GT(ink.left, box.x + 400) << "a short line leaves the left part empty";
  EXPECT_LT(ink.bottom - ink.top, 100) << "one line of 48 px text";
}

TEST_P(RtlTextDrawing, NarrowWidgetWrapsIntoMoreLinesInsideIt) {
  const Rect wide{160, 100, 1600, 160};
  const Rect narrow{700, 400, 420, 600};
  AddRtlText(canvas, GetParam().text, wide);
  AddRtlText(canvas, GetParam().text, narrow);
  const SDL_Surface& frame = Draw(std::string(GetParam().name) + "_narrow.png");
  Ink one = FindInk(frame, wide, kPaper);
  Ink wrapped = FindInk(frame, {0, narrow.y, 1920, narrow.h}, kPaper);

  ASSERT_FALSE(wrapped.empty());
  EXPECT_GE(wrapped.bottom - wrapped.top, 2 * (one.bottom - one.top)) << "at least two lines";
  EXPECT_GE(wrapped.left, narrow.x - 2) << "no line is wider than the widget";
  EXPECT_LE(wrapped.right, narrow.x + narrow.w + 2);
  EXPECT_GE(wrapped.right, narrow.x + narrow.w - 16) << "lines end at the right side";
}

INSTANTIATE_TEST_SUITE_P(Sentences, RtlTextDrawing, ::testing::ValuesIn(kSamples),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kavel_sdl_test
