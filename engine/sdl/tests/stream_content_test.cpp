// The content archive read through SDL's file streams (the way a phone reads it from inside its
// package) gives the same files as the folder it was packed from.
#include "engine/sdl/stream_content.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/content.h"

namespace {

TEST(StreamContent, ReadsTheArchiveAsTheFolderReadsItsFiles) {
  std::string error;
  auto packed = engine::sdl::OpenStreamContent(KAVEL_ASSETS_ZIP, &error);
  ASSERT_NE(packed, nullptr) << error;
  auto folder = engine::Content::Open(KAVEL_ASSETS_OUT);
  ASSERT_NE(folder, nullptr);
  EXPECT_TRUE(packed->IsArchive());
  for (const char* path : {"scenes/build.json", "scenes/GamePlay.json", "fonts/Vazirmatn-Regular.ttf",
                           "story/quests.json"}) {
    std::string a, b;
    ASSERT_TRUE(packed->Read(path, a)) << path;
    ASSERT_TRUE(folder->Read(path, b)) << path;
    EXPECT_EQ(a, b) << path;
  }
  std::string none;
  EXPECT_FALSE(packed->Read("scenes/Nowhere.json", none));
}

TEST(StreamContent, AMissingStreamIsNamed) {
  std::string error;
  EXPECT_EQ(engine::sdl::OpenStreamContent("no-such-archive.zip", &error), nullptr);
  EXPECT_EQ(error.rfind("no-such-archive.zip: cannot be opened: ", 0), 0u) << error;
}

}  // namespace
