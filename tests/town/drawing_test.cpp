// The town drawn only where it changed gives the same pixels as the town drawn whole, frame by
// frame, through a walk, a dialogue, a fade and the pause panel; and on a GPU renderer, the town
// drawn whole with what opaque images hide left out gives the pixels of drawing all of it.

#include "engine/skeleton/skeleton_animation.h"
#include "engine/sdl/tests/gpu_drivers.h"
#include "tests/drawn_both_ways.h"
#include "tests/town/town_fixture.h"

namespace {

class TownDrawing : public TownTest {
 protected:
  void SetUp() override {
    engine::Log::SetQuiet(true);
    SaveAt(5);
    LoadTown();
    frames = std::make_unique<DrawnBothWays>(KAVEL_ASSETS_OUT);
    ASSERT_TRUE(frames->ok());
    EXPECT_EQ(frames->Differences(*world), 0) << "the first frame";
  }
  // Plays and compares `count` frames.
  void Play(int count, const char* what) {
    for (int i = 0; i < count; ++i) {
      Step();
      ASSERT_EQ(frames->Differences(*world), 0) << what << ", frame " << i;
    }
  }
  void Compare(const char* what) { ASSERT_EQ(frames->Differences(*world), 0) << what; }
  // Walks right and then left: `walking` frames with the walk button held and `stopping` frames
  // after its release, each way, calling `compare(what, frame)` after every frame.
  template <typename Compare>
  void WalkBothWays(int walking, int stopping, Compare&& compare) {
    for (const char* button : {"UI/Controls/Bottom/Movement/RightButton", "UI/Controls/Bottom/Movement/LeftButton"}) {
      Press(button);
      for (int i = 0; i < walking; ++i) {
        Step();
        compare(button, i);
      }
      Release(button);
      for (int i = 0; i < stopping; ++i) {
        Step();
        compare("coming to a stop", i);
      }
    }
  }

  std::unique_ptr<DrawnBothWays> frames;
};

TEST_F(TownDrawing, AWalkAndAStop) {
  Press("UI/Controls/Bottom/Movement/RightButton");
  Compare("pressed");
  Play(40, "walking right");
  Release("UI/Controls/Bottom/Movement/RightButton");
  Compare("released");
  Play(30, "coming to a stop");
}

TEST_F(TownDrawing, ADialogue) {
  Zemo_DialogueData lines;
  lines.name = "lines";
  for (const char* text : {"سلام، به شهر خوش آمدید.", "امروز ۳ مشتری داریم.", "خداحافظ"}) {
    DialogueDetails line;
    line.dialogueText = text;
    line.character = Character::Ghasem;
    lines.dialogueDetails.push_back(line);
  }
  // The dialogue receives a pointer to the local `lines`, which has to stay alive while the frames
  // below play.
  Dialogue()->StartDialogue({&lines}, [] {});
  Play(20, "the first line");
  for (int i = 0; i < 3; ++i) {
    Tap(engine::Vec2{960, 300});
    Compare("a tap");
    Play(10, "the next line");
  }
}

TEST_F(TownDrawing, AFade) {
  Town()->fadeDuration = 0.5f;
  Town()->FadeToBlack();
  Play(40, "fading");
}

TEST_F(TownDrawing, ThePausePanel) {
  Tap("UI/Controls/Top/PauseButton");
  Compare("paused");
  Play(20, "paused");
  Tap("UI/PausePanel/SfxToggle");
  Compare("a toggle");
  Play(10, "paused");
  // Without this check the test would also pass if the partial drawing always fell back to whole
  // frames.
  EXPECT_GT(frames->partialFrames(), 0) << "some frames drew less than the whole screen";
}

// Leaving out what opaque images hide (the sky under the mountains, the street under the houses)
// changes no pixel of a walk along the street and back.
TEST_F(TownDrawing, AWalkLeavesOutWhatOpaqueImagesHideWithTheSamePixels) {
  std::string error;
  auto occluding = engine::sdl::OffscreenRenderer::Create(KAVEL_ASSETS_OUT, 640, 360, error);
  auto plain = engine::sdl::OffscreenRenderer::Create(KAVEL_ASSETS_OUT, 640, 360, error);
  ASSERT_TRUE(occluding && plain) << error;
  plain->drawer().SetOcclusion(false);
  int64_t hidden = 0;
  auto compare = [&](const char* what, int frame) {
    const SDL_Surface& a = occluding->Render(*world);
    const SDL_Surface& b = plain->Render(*world);
    int differ = 0;
    for (int y = 0; y < a.h; ++y) {
      const auto* ra = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a.pixels) + y * a.pitch);
      const auto* rb = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b.pixels) + y * b.pitch);
      for (int x = 0; x < a.w; ++x) differ += ra[x] != rb[x] ? 1 : 0;
    }
    hidden += occluding->drawer().pixelsHidden();
    ASSERT_EQ(differ, 0) << what << ", frame " << frame;
  };
  compare("standing", 0);
  WalkBothWays(40, 20, compare);
  EXPECT_GT(hidden, 0) << "something was hidden and left out";
}

// On SDL's "opengl" renderer (Mesa, through the offscreen video driver's EGL), leaving out what
// the sky, the mountains, the ground and the houses hide changes no pixel of a walk along the
// street and back, the skeletons and the on-screen layer included.
TEST_F(TownDrawing, OnAGpuRendererAWalkLeavesOutWhatOpaqueImagesHideWithTheSamePixels) {
  kavel_sdl_test::KeepGpuDriversLoaded();
  std::string error;
  auto occluding = engine::sdl::OffscreenRenderer::CreateGpu(KAVEL_ASSETS_OUT, 640, 360, "opengl", error);
  ASSERT_NE(occluding, nullptr) << error;
  auto plain = engine::sdl::OffscreenRenderer::CreateGpu(KAVEL_ASSETS_OUT, 640, 360, "opengl", error);
  ASSERT_NE(plain, nullptr) << error;
  plain->drawer().SetOcclusion(false);
  int64_t hidden = 0;
  auto compare = [&](const char* what, int frame) {
    const SDL_Surface& a = occluding->Render(*world);
    const SDL_Surface& b = plain->Render(*world);
    int differ = 0, black = 0;
    for (int y = 0; y < a.h; ++y) {
      const auto* ra = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a.pixels) + y * a.pitch);
      const auto* rb = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b.pixels) + y * b.pitch);
      for (int x = 0; x < a.w; ++x) {
        differ += ra[x] != rb[x] ? 1 : 0;
        black += (ra[x] & 0xFFFFFFu) == 0 ? 1 : 0;
      }
    }
    hidden += occluding->drawer().pixelsHidden();
    ASSERT_EQ(differ, 0) << what << ", frame " << frame;
    ASSERT_LT(black, a.w * a.h / 10) << "the street is drawn and read back: " << what << ", frame " << frame;
  };
  compare("standing", 0);
  WalkBothWays(30, 10, compare);
  // A screen's worth of the sky and the street under the houses, at the least.
  EXPECT_GT(hidden, 640 * 360);
}

// Walking skeletons drawn by the software front end's own span rasteriser come out pixel for
// pixel as SDL draws them: passers-by walking along with Kavel, turned both ways, over the
// street, drawn only where they changed and drawn whole; then a dialogue's portrait.
TEST_F(TownDrawing, WalkersDrawnBySpansMatchSdlsTriangles) {
  engine::GameObject* player = world->Find("Player");
  ASSERT_NE(player, nullptr);
  for (int i = 0; i < 8; ++i) {
    engine::GameObject* o = world->CreateObject("Walker", player);
    o->transform().localPosition = {-7.0f + 2.0f * static_cast<float>(i), 0.2f * static_cast<float>(i % 3), 0};
    auto* look = o->AddComponent<engine::SkeletonAnimation>();
    look->skeleton.name = "walk_passerby" + std::to_string(1 + i % 4);
    look->animation = "walk";
    look->scale = 0.01f;
    look->sortingOrder = 19;
    look->flipX = i % 2 == 1;
  }
  std::string error;
  auto spans = engine::sdl::OffscreenRenderer::Create(KAVEL_ASSETS_OUT, 640, 360, error);
  auto sdl = engine::sdl::OffscreenRenderer::Create(KAVEL_ASSETS_OUT, 640, 360, error);
  auto spansWhole = engine::sdl::OffscreenRenderer::Create(KAVEL_ASSETS_OUT, 640, 360, error);
  ASSERT_TRUE(spans && sdl && spansWhole) << error;
  sdl->drawer().SetSpanTriangles(false);
  spansWhole->drawer().SetDrawOnlyChanges(false);
  auto differences = [](const SDL_Surface& a, const SDL_Surface& b) {
    int differ = 0;
    for (int y = 0; y < a.h; ++y) {
      const auto* ra = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a.pixels) + y * a.pitch);
      const auto* rb = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b.pixels) + y * b.pitch);
      for (int x = 0; x < a.w; ++x) differ += ra[x] != rb[x] ? 1 : 0;
    }
    return differ;
  };
  auto compare = [&](const char* what, int frame) {
    const SDL_Surface& a = spans->Render(*world);
    const SDL_Surface& b = sdl->Render(*world);
    const SDL_Surface& c = spansWhole->Render(*world);
    ASSERT_EQ(differences(a, b), 0) << what << ", frame " << frame;
    ASSERT_EQ(differences(c, b), 0) << what << ", drawn whole, frame " << frame;
  };
  compare("standing", 0);
  WalkBothWays(30, 0, compare);
  // A dialogue: the speaker's portrait is a skeleton on the on-screen layer, scaled to the screen.
  Zemo_DialogueData lines;
  lines.name = "lines";
  DialogueDetails line;
  line.dialogueText = "سلام، به شهر خوش آمدید.";
  line.character = Character::Ghasem;
  lines.dialogueDetails.push_back(line);
  Dialogue()->StartDialogue({&lines}, [] {});
  for (int i = 0; i < 20; ++i) {
    Step();
    compare("a dialogue", i);
  }
  EXPECT_GT(spans->drawer().spanTrianglesDrawn(), 1000u) << "the walkers' parts were drawn by spans";
  EXPECT_EQ(sdl->drawer().spanTrianglesDrawn(), 0u);
}

}  // namespace
