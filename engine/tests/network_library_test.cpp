// The network library is loaded at the first request: without it, each request fails with an
// error naming the file, and the game goes on. A program of its own, since the library is looked
// for once per process.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/http.h"
#include "engine/network_library.h"

namespace {

TEST(NetworkLibrary, WhenItIsMissingEveryRequestFailsNamingItsFile) {
  if (engine::NetworkLibrary::FileName().empty()) GTEST_SKIP() << "this build links the library";
  engine::NetworkLibrary::SetFileName("libkavel-no-such-network-library.so.0");
  engine::HttpClient http;
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt == 0 ? "the first request" : "a later one");
    bool called = false;
    engine::HttpResult result;
    // Nothing listens on port 1: the request must fail before it would connect anywhere.
    http.PostForm("http://127.0.0.1:1/gifts", {{"email", "*5"}}, [&](const engine::HttpResult& r) {
      called = true;
      result = r;
    });
    for (int i = 0; i < 1000 && !called; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      http.Poll();
    }
    ASSERT_TRUE(called) << "the answer came back within 5 s";
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("libkavel-no-such-network-library.so.0"), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("cannot be loaded"), std::string::npos) << result.error;
  }
  EXPECT_EQ(engine::NetworkLibrary::Get(), nullptr);
}

TEST(NetworkLibrary, TheSystemsLibraryHasEveryCallTheGameMakes) {
  if (engine::NetworkLibrary::FileName().empty()) GTEST_SKIP() << "this build links the library";
  engine::NetworkLibrary calls{};
  std::string error;
  ASSERT_TRUE(engine::NetworkLibrary::Load("libcurl.so.4", calls, &error)) << error;
  EXPECT_NE(calls.easy_init, nullptr);
  EXPECT_NE(calls.multi_wakeup, nullptr);
  EXPECT_NE(calls.global_cleanup, nullptr);
}

}  // namespace
