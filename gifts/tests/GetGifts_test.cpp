// The gifts window's request with the caller's own callbacks, against a real HTTP server on
// 127.0.0.1 that the test starts.

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <thread>

#include "app/game_components.h"
#include "core/SavedState.h"
#include "engine/world.h"
#include "gifts/Gifts.h"

TEST(GetGifts, ReadsTheAnswerIntoTheListAndCallsTheCallerBack) {
  engine::ComponentRegistry registry;
  RegisterGameComponents(registry);
  httplib::Server server;
  std::string body;
  server.Post("/gifts", [&](const httplib::Request&, httplib::Response& res) { res.set_content(body, "text/plain"); });
  int port = server.bind_to_any_port("127.0.0.1");
  std::thread serverThread([&] { server.listen_after_bind(); });
  {
    auto world = std::make_unique<engine::World>(registry, KAVEL_ASSETS_OUT);
    world->store.OpenInMemory();
    world->store.SetInt(SavedState::kIsFirstTime, 1);
    ASSERT_TRUE(world->LoadSceneNow("Menu").empty());
    world->Frame(1.0 / 60, {});
    auto* window = world->Find("MenuCanvas/GiftsWindow")->GetComponent<Pellor::GiftsWindow>();
    ASSERT_NE(window, nullptr);

    // Every answer that is not a whole gift answer drops the list: an earlier answer's gifts never
    // come back to be collected again.
    struct Case {
      std::string url, body;
      int successes, failures;
      int gifts;  // full entries of the list afterwards; -1: no list
    } cases[] = {
        {"/gifts", "done\n-1\n500\nهدیه\n---\n702\n1\nشاگرد\n---\n", 1, 0, 2},
        {"/gifts", "<html>log in to the Wi-Fi</html>\n", 0, 1, -1},
        {"/gifts", "done\n-1\n500\nهدیه\n---\n702\n1\nشاگرد\n---\n", 1, 0, 2},
        {"/gifts", "done\n-1\n500\ncut short\n", 0, 1, -1},
        {"/gifts", "done\n703\n1\nشاگرد ویژه\n---\n", 1, 0, 1},
        {"/nowhere", "", 0, 1, -1},  // a transport failure
    };
    for (const auto& c : cases) {
      body = c.body;
      Pellor::FetchGifts::Instance->webserviceUrl = "http://127.0.0.1:" + std::to_string(port) + c.url;
      int successes = 0, failures = 0;
      std::string error;
      window->GetGifts("*1404", [&] { ++successes; }, [&](const std::string& e) {
        ++failures;
        error = e;
      });
      for (int i = 0; i < 500 && world->http.Pending() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        world->Frame(1.0 / 60, {});
      }
      world->Frame(1.0 / 60, {});
      EXPECT_EQ(successes, c.successes) << c.body;
      EXPECT_EQ(failures, c.failures) << c.body;
      EXPECT_EQ(error.empty(), c.failures == 0) << c.body;
      ASSERT_EQ(window->gifts.has_value(), c.gifts >= 0) << c.body;
      if (!window->gifts) continue;
      int full = 0;
      for (const auto& g : *window->gifts) full += g.isFull;
      EXPECT_EQ(full, c.gifts) << c.body;
      EXPECT_EQ((*window->gifts)[0].CategoryID, c.gifts == 2 ? -1 : 703) << c.body;
    }
  }
  server.stop();
  serverThread.join();
}
