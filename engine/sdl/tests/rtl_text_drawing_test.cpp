// Right-to-left text drawn with the game's font, judged from the pixels of offscreen frames.

#include <gtest/gtest.h>

#include "engine/sdl/offscreen.h"
#include "test_world.h"

namespace kavel_sdl_test {
namespace {

using engine::Rect;

// The background FindInk is given, which must match the white panel that SetUp puts behind the
// text.
const Rgb kPaper{255, 255, 255};

// The name goes into both the picture's file name and the test's name, so it must be unique and
// made of letters, digits or underscores.
struct Sample {
  const char* name;
  const char* text;
};

// GoogleTest finds this by the argument's type and prints the name in its messages, rather than
// the bytes of two pointers.
void PrintTo(const Sample& s, std::ostream* os) { *os << s.name; }

const Sample kSamples[] = {
    {"greeting", "سلام، به شهر خوش آمدید. امروز ۳ مشتری داریم."},
    {"price", "قیمت: ۱۲۵ سکه (نسخهٔ SDL2 و 2.20)"},
    {"zwnj", "می‌خواهم کتاب‌ها را بخوانم و ۲ دفتر بخرم."},
};

class RtlTextDrawing : public SdlWorldTest, public ::testing::WithParamInterface<Sample> {
 protected:
  // Puts a white panel over the whole frame before a test adds its text, so that the text is what
  // stands out from the background.
  void SetUp() override {
    std::string error;
    renderer = engine::sdl::OffscreenRenderer::Create(world->assetsDir(), 1920, 1080, error);
    ASSERT_NE(renderer, nullptr) << error;
    canvas = AddCanvas();
    auto* paper = AddWidget(canvas, "Paper", {0, 0, 1920, 1080})->AddComponent<engine::Panel>();
    paper->color = engine::Color::White();
    // Square corners, so the paper reaches the frame's corners too.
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
  // The whole frame is searched, not just the widget, so ink that spills out is found.
  Ink ink = FindInk(Draw(std::string(GetParam().name) + "_wide.png"), {0, 0, 1920, 1080}, kPaper);

  ASSERT_FALSE(ink.empty());
  EXPECT_GE(ink.left, box.x - 2) << "ink outside the widget";
  EXPECT_LE(ink.right, box.x + box.w + 2) << "ink outside the widget";
  // The widget ends at x 1760, so the ink has to end between 1744 and 1762. The slack allows for
  // the blank margin beside the last glyph.
  EXPECT_GE(ink.right, box.x + box.w - 16) << "right-aligned text ends at the widget's right side";
  EXPECT_GT(ink.left, box.x + 400) << "a short line leaves the left part empty";
  EXPECT_LT(ink.bottom - ink.top, 100) << "one line of 48 px text";
}

TEST_P(RtlTextDrawing, NarrowWidgetWrapsIntoMoreLinesInsideIt) {
  const Rect wide{160, 100, 1600, 160};
  // Far enough below the wide widget, which ends at y 260, that neither search picks up the
  // other's text.
  const Rect narrow{700, 400, 420, 600};
  AddRtlText(canvas, GetParam().text, wide);
  AddRtlText(canvas, GetParam().text, narrow);
  const SDL_Surface& frame = Draw(std::string(GetParam().name) + "_narrow.png");
  Ink one = FindInk(frame, wide, kPaper);
  // The band is as wide as the frame, so that a line running out of the narrow widget shows up in
  // left or right.
  Ink wrapped = FindInk(frame, {0, narrow.y, 1920, narrow.h}, kPaper);

  ASSERT_FALSE(wrapped.empty());
  // The same text on one line serves as the measure, which avoids relying on the font's line
  // height.
  EXPECT_GE(wrapped.bottom - wrapped.top, 2 * (one.bottom - one.top)) << "at least two lines";
  EXPECT_GE(wrapped.left, narrow.x - 2) << "no line is wider than the widget";
  EXPECT_LE(wrapped.right, narrow.x + narrow.w + 2);
  EXPECT_GE(wrapped.right, narrow.x + narrow.w - 16) << "lines end at the right side";
}

// With the game's font, a wrapped paragraph's lines (their runs and widths) are those of each
// line's text laid out alone, shaped whole: what the layout learns once about words and gaps
// changes neither where lines break apart from that nor what is drawn.
class RtlTextLines : public SdlWorldTest {};

TEST_F(RtlTextLines, WrappedLinesAreThoseOfEachLineShapedWhole) {
  std::string error;
  auto renderer = engine::sdl::OffscreenRenderer::Create(world->assetsDir(), 640, 360, error);
  ASSERT_NE(renderer, nullptr) << error;
  // Only the layout is used here and nothing is drawn, so the frame's size doesn't matter. The
  // reference is good only while the renderer lives.
  auto& text = renderer->drawer().text();
  struct Case {
    const char* what;
    std::string paragraph;
  };
  std::string repeated;
  // The same words come back at different places in the lines, which puts anything remembered
  // about a word to use again.
  for (int i = 0; i < 12; ++i) repeated += "سلام به شهر خوش آمدید و به بازار بیا ";
  const Case cases[] = {
      {"Persian", "سفارش بعدی را به خانهٔ آقای رضایی ببر و از نانوایی سر کوچه دو نان تازه بگیر تا شام آماده شود."},
      {"Persian, words repeated", repeated},
      {"Persian with Latin and digits", "قیمت ۱۲۵ سکه است و نسخهٔ SDL2 و 2.20 را داریم؛ کد 4821 را وارد کن و HELLO بگو."},
      {"punctuation", "«سلام!» گفت: «امروز (شنبه) ۳ مشتری، ۲ سفارش و… داریم؟» — بله."},
      {"ZWNJ and marks", "می‌خواهی کتاب‌ها را بخوانی؟ کتابِ نو، دفترِ کهنه و خانهٔ ما."},
  };
  for (const Case& c : cases)
    for (int pixels : {20, 30})
      for (int wrap : {150, 260, 420}) {
        SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(pixels) + " px in " + std::to_string(wrap));
        engine::sdl::TextStyle style;
        style.pixelSize = pixels;
        style.rtl = true;
        style.alignment = engine::TextAlign::Right;
        style.wrapWidth = wrap;
        const auto lines = text.Layout(c.paragraph, style);
        ASSERT_GT(lines.size(), 1u);
        // Each line is the next stretch of the paragraph: as many letters as its runs hold.
        const std::u32string all = engine::sdl::DecodeUtf8(c.paragraph);
        size_t at = 0;
        // Zero turns wrapping off, so the stretches below are each laid out as a single line.
        style.wrapWidth = 0;
        for (const auto& line : lines) {
          // Spaces are left out of the count because a line break may swallow them. Counting also
          // works whatever order the runs of a mixed-direction line are in.
          size_t letters = 0;
          for (const auto& run : line.runs)
            for (char32_t ch : engine::sdl::DecodeUtf8(run.text)) letters += ch != U' ';
          while (at < all.size() && all[at] == U' ') ++at;
          size_t end = at;
          // Stops right after the line's last letter, so the space at the break stays out. With 3
          // letters in "ab c d" it stops at 4 and the stretch is "ab c".
          for (size_t seen = 0; end < all.size() && seen < letters; ++end) seen += all[end] != U' ';
          // The positions count code points, so the cut can't fall inside a UTF-8 sequence.
          const std::string alone = engine::sdl::EncodeUtf8(std::u32string_view(all).substr(at, end - at));
          at = end;
          SCOPED_TRACE(alone);
          const auto whole = text.Layout(alone, style);
          ASSERT_EQ(whole.size(), 1u);
          EXPECT_EQ(line.width, whole[0].width);
          // Ends the test here on a mismatch, since the loop indexes both lists.
          ASSERT_EQ(line.runs.size(), whole[0].runs.size());
          for (size_t r = 0; r < line.runs.size(); ++r) {
            EXPECT_EQ(line.runs[r].text, whole[0].runs[r].text);
            EXPECT_EQ(line.runs[r].rtl, whole[0].runs[r].rtl);
            // Compares the script names as text, not as pointers.
            EXPECT_STREQ(line.runs[r].script, whole[0].runs[r].script);
            EXPECT_EQ(line.runs[r].width, whole[0].runs[r].width);
          }
          EXPECT_LE(line.width, wrap);
        }
        while (at < all.size() && all[at] == U' ') ++at;
        // Only trailing spaces may be left over. A dropped letter would leave the position short
        // of the end.
        EXPECT_EQ(at, all.size()) << "every letter is on a line";
      }
}

// Runs both drawing tests once per sample, with the sample's name as the ending of the test's
// name.
INSTANTIATE_TEST_SUITE_P(Sentences, RtlTextDrawing, ::testing::ValuesIn(kSamples),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kavel_sdl_test
