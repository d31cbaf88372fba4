// The headless front end as a program's front end (engine/platform.h), for builds without SDL2.

#include "engine/log.h"
#include "engine/platform.h"
#include "world_fixture.h"

// Runs the platform that MakePlatform returns without SDL2 through its options, then the data
// folder and named content lookups. The frame length follows fps, or is 1/60 s when none is set,
// so 30 gives 1/30 s. Asking for a window still yields a platform, with a logged warning, and
// SaveScreenshot returns false even with the screenshot option on.
TEST_F(WorldTest, TheHeadlessFrontEndRunsWithoutAWindowAtItsFixedStep) {
  struct Case {
    bool headless;
    std::optional<double> fps;
    double frameSeconds;
    bool warns;
  };
  for (const Case& c : {Case{true, std::nullopt, 1.0 / 60, false}, Case{true, 30.0, 1.0 / 30, false},
                        Case{false, 50.0, 1.0 / 50, true}}) {
    // A new capture for each case keeps one case's warning from counting for the next.
    engine::LogCapture capture;
    engine::PlatformOptions options;
    options.headless = c.headless;
    options.fps = c.fps;
    options.screenshot = true;
    auto platform = engine::MakePlatform(*world, options);
    ASSERT_TRUE(platform);
    EXPECT_DOUBLE_EQ(platform->FrameSeconds(), c.frameSeconds);
    EXPECT_EQ(capture.Contains("no window"), c.warns) << "a window asked for is refused aloud";
    EXPECT_FALSE(platform->SaveScreenshot(*world, "unused.png")) << "it draws no picture";
  }
}

TEST(HeadlessFrontEnd, HasNoDataFolderAndOpensContentFromFilesOnly) {
  EXPECT_TRUE(engine::DataFolder().empty()) << "the game then keeps its store in memory, and says so";
  std::string error;
  EXPECT_EQ(engine::OpenNamedContent("assets.zip", &error), nullptr);
  EXPECT_NE(error.find("assets.zip"), std::string::npos) << error;
}
