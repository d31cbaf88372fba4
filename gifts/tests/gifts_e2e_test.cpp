// The menu's gift phone against a real HTTP server on 127.0.0.1 that the test starts.

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "app/game_components.h"
#include "core/CoinManager.h"
#include "core/SavedState.h"
#include "engine/runner.h"
#include "engine/world.h"
#include "gifts/Gifts.h"

namespace {

// Gives each test its own server, an in-memory store with 100 coins and the loaded Menu scene. The
// test thread taps and runs frames while the server thread replies from body, status and delay.
// Those are plain fields, so set them before dialling, while no request is being served.
class GiftPhone : public ::testing::Test {
 protected:
  GiftPhone() {
    RegisterGameComponents(registry);
    server.Post("/gifts", [this](const httplib::Request& req, httplib::Response& res) {
      // The dialled code travels in the form field "email" and the device id in "device"; a
      // missing field is recorded as an empty string.
      lastCode = req.has_param("email") ? req.get_param_value("email") : "";
      lastDevice = req.has_param("device") ? req.get_param_value("device") : "";
      if (delay.count() > 0) std::this_thread::sleep_for(delay);
      // A service that does not answer: held until the test lets go (at most 5 s).
      for (int i = 0; i < 500 && hold; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      // Set after the delay and the hold, so false means that the service has not yet begun to
      // reply.
      answered = true;
      res.status = status;
      res.set_content(body, "text/plain");
    });
    // "/hopN" redirects N times before it reaches "/gifts"; "/bare" is a redirect without an address.
    server.Post(R"(/hop(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      // Odd steps answer 301 and even ones 307, so "/hop3" goes 301 to "/hop2", 307 to "/hop1" and
      // 301 to "/gifts": three redirects. The routes accept POST alone, so a client that switched
      // to GET would find nothing.
      int left = std::stoi(req.matches[1]);
      res.set_redirect(left > 1 ? "/hop" + std::to_string(left - 1) : "/gifts", left % 2 ? 301 : 307);
    });
    server.Post("/bare", [](const httplib::Request&, httplib::Response& res) { res.status = 302; });
    // Binding before the thread starts makes the port known here, and a connection made before the
    // accept loop runs waits in the queue.
    port = server.bind_to_any_port("127.0.0.1");
    serverThread = std::thread([this] { server.listen_after_bind(); });
    world = std::make_unique<engine::World>(registry, KAVEL_ASSETS_OUT);
    world->store.OpenInMemory();
    world->store.SetInt(SavedState::kIsFirstTime, 1);
    world->store.SetInt(SavedState::kCoins, 100);
    auto errors = world->LoadSceneNow("Menu");
    EXPECT_TRUE(errors.empty());
    Step();
    // Comes after the scene load and a first frame, since Instance must exist by now, and needs
    // the port bound above.
    Pellor::FetchGifts::Instance->webserviceUrl = "http://127.0.0.1:" + std::to_string(port) + "/gifts";
  }
  ~GiftPhone() override {
    // The order matters: letting go ends a handler's wait, the world then drops its requests, and
    // stop() makes listen_after_bind return so that join() can finish. With hold still set, the
    // join could take seconds.
    hold = false;
    world.reset();
    server.stop();
    serverThread.join();
  }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) world->Frame(1.0 / 60, {});
  }
  // Presses and releases at the object's centre point in two separate frames. A path without a
  // screen point fails the test, but the ASSERT returns from Tap alone and the caller runs on.
  void Tap(const std::string& path) {
    auto p = engine::ScreenPointOf(*world, path);
    ASSERT_TRUE(p) << path;
    world->Frame(1.0 / 60, {{engine::InputEvent::Type::PointerDown, *p, {}}});
    world->Frame(1.0 / 60, {{engine::InputEvent::Type::PointerUp, *p, {}}});
  }
  // Opens the phone (or, while it is open and holds the screen, clears it) and dials `code`.
  void Dial(const std::string& code) {
    if (world->Find("MenuCanvas/Phone")->activeInHierarchy())
      Tap("MenuCanvas/Phone/Reset");
    else
      Tap("MenuCanvas/PhoneButton");
    // "*5" taps KeyStar and Key5; '#' maps to KeyHash, and other characters are appended to "Key"
    // as they are.
    for (char c : code) Tap(std::string("MenuCanvas/Phone/Key") + (c == '*' ? "Star" : c == '#' ? "Hash" : std::string(1, c)));
    Tap("MenuCanvas/Phone/Dial");
  }
  // Frames until the answer has been handled (bounded: the server is on this machine).
  void WaitForAnswer() {
    // Returns after a single frame if nothing is pending. It gives up without a failure after 500
    // rounds, at least 2.5 s of sleeping, so the checks that follow must notice a missing answer.
    for (int i = 0; i < 500 && world->http.Pending() > 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      Step();
    }
    Step();
  }
  // Looks at the whole chain of parents, so a view inside a closed window counts as not shown.
  bool Shown(const std::string& path) { return world->Find(path)->activeInHierarchy(); }
  // Reads hidden objects too. The path must exist and carry an RtlText; labels with the plain Text
  // component go through PlainText.
  std::string Text(const std::string& path) { return world->Find(path)->GetComponent<engine::RtlText>()->text; }
  std::string PlainText(const std::string& path) { return world->Find(path)->GetComponent<engine::Text>()->text; }

  engine::ComponentRegistry registry;
  httplib::Server server;
  int port = 0;
  std::thread serverThread;
  std::string body = "done\n";
  int status = 200;
  std::chrono::milliseconds delay{0};
  // Atomic because the test thread changes or reads them while a handler is running.
  std::atomic<bool> hold{false}, answered{false};
  std::string lastCode, lastDevice;
  std::unique_ptr<engine::World> world;
};

}  // namespace

TEST_F(GiftPhone, CollectedGiftsAreShownOneByOneAndGranted) {
  body = "done\n-1\n500\nهدیهٔ سال نو\n---\n-1\n20\nیک هدیهٔ کوچک\n---\n";
  Dial("*1404");
  EXPECT_TRUE(Shown("MenuCanvas/GiftsWindow/Downloading"));
  WaitForAnswer();
  EXPECT_EQ(lastCode, "*1404") << "the code is sent as typed, star included";
  ASSERT_TRUE(Shown("MenuCanvas/GiftsWindow/Gift"));
  EXPECT_EQ(Text("MenuCanvas/GiftsWindow/Gift/Name"), "۵۰۰ سکه");
  EXPECT_EQ(Text("MenuCanvas/GiftsWindow/Gift/Reason"), "هدیهٔ سال نو");
  Tap("MenuCanvas/GiftsWindow/Gift/CollectButton");
  // The fixture's 100 coins and the gift's 500: the wallet is credited on each tap, not when the
  // window closes.
  EXPECT_EQ(world->store.GetInt(SavedState::kCoins), 600);
  ASSERT_TRUE(Shown("MenuCanvas/GiftsWindow/Gift")) << "the next gift in the same place";
  EXPECT_EQ(Text("MenuCanvas/GiftsWindow/Gift/Name"), "۲۰ سکه");
  Tap("MenuCanvas/GiftsWindow/Gift/CollectButton");
  EXPECT_EQ(world->store.GetInt(SavedState::kCoins), 620);
  EXPECT_FALSE(Shown("MenuCanvas/GiftsWindow")) << "the last gift closes the window";
}

TEST_F(GiftPhone, FailuresShowTheirMessageAndRetryAsksAgain) {
  auto* fetch = Pellor::FetchGifts::Instance;
  status = 404;
  Dial("*5");
  WaitForAnswer();
  ASSERT_TRUE(Shown("MenuCanvas/GiftsWindow/Error"));
  EXPECT_EQ(Text("MenuCanvas/GiftsWindow/Error/Text"), fetch->serverNotAvailableErrorMessage);
  status = 200;
  // The list opens but holds no block, so the request succeeds and the NoGifts view appears
  // instead of an error.
  body = "DONE\n";
  Tap("MenuCanvas/GiftsWindow/Error/RetryButton");
  WaitForAnswer();
  EXPECT_TRUE(Shown("MenuCanvas/GiftsWindow/NoGifts"));
  // Nobody listens on the next port: the connection is refused.
  fetch->webserviceUrl = "http://127.0.0.1:1/gifts";
  Tap("MenuCanvas/GiftsWindow/CloseButton");
  Dial("*5");
  WaitForAnswer();
  ASSERT_TRUE(Shown("MenuCanvas/GiftsWindow/Error"));
  EXPECT_EQ(Text("MenuCanvas/GiftsWindow/Error/Text"), fetch->serverNotAvailableErrorMessage);
}

TEST_F(GiftPhone, AMovedAddressIsFollowedAFewTimesAndThenIsAnError) {
  auto* fetch = Pellor::FetchGifts::Instance;
  const std::string base = "http://127.0.0.1:" + std::to_string(port);
  // Three redirects are followed and a fourth is not. "/bare" answers 302 without a Location
  // header, so there is nowhere to go.
  struct Case {
    const char* path;
    bool gifts;
  } cases[] = {{"/hop1", true}, {"/hop3", true}, {"/hop4", false}, {"/bare", false}};
  body = "done\n-1\n5\nmoved\n---\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Cleared so that the code received in the previous case cannot pass for this one's.
    lastCode.clear();
    fetch->webserviceUrl = base + c.path;
    Dial("*77");
    WaitForAnswer();
    EXPECT_EQ(Shown("MenuCanvas/GiftsWindow/Gift"), c.gifts);
    EXPECT_EQ(Shown("MenuCanvas/GiftsWindow/Error"), !c.gifts) << "a redirect is never \"no gifts\"";
    EXPECT_FALSE(Shown("MenuCanvas/GiftsWindow/NoGifts"));
    if (c.gifts) {
      EXPECT_EQ(lastCode, "*77") << "the form is posted again at the new address";
    }
    // Calls the handler directly, which closes the window from either view before the next case
    // dials.
    world->Find("MenuCanvas/GiftsWindow")->GetComponent<Pellor::GiftsWindow>()->CloseButton_Click();
  }
}

// An HTTPS address is followed to HTTPS only: a redirect down to plain HTTP is an error.
TEST_F(GiftPhone, AMovedHttpsAddressStaysOnHttps) {
  const std::string dir = ::testing::TempDir();
  const std::string cert = dir + "/gift-tls.crt", key = dir + "/gift-tls.key";
  // Needs the openssl command-line tool. The certificate is self-signed and lasts a day; the
  // single quotes keep paths with spaces in one piece for the shell.
  const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout '" + key +
                           "' -out '" + cert + "' 2>/dev/null";
  ASSERT_EQ(std::system(make.c_str()), 0);
  httplib::SSLServer tls(cert.c_str(), key.c_str());
  ASSERT_TRUE(tls.is_valid());
  const std::string plain = "http://127.0.0.1:" + std::to_string(port) + "/gifts";
  // 307 tells the client to repeat the POST with its form. The target is the fixture's own server,
  // which would record the code in lastCode, so an empty lastCode proves that it was not asked.
  tls.Post("/down", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(plain, 307); });
  tls.Post("/along", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/gifts", 307); });
  tls.Post("/gifts", [](const httplib::Request&, httplib::Response& res) { res.set_content("done\n", "text/plain"); });
  int tlsPort = tls.bind_to_any_port("127.0.0.1");
  // From here to the join there are only EXPECTs: an ASSERT would return early and destroy a
  // joinable thread, which ends the program.
  std::thread serving([&] { tls.listen_after_bind(); });
  engine::HttpSettings settings;
  settings.verifyTls = false;  // the test's own certificate
  const std::string base = "https://127.0.0.1:" + std::to_string(tlsPort);
  // PostFormNow hands back its result directly, so no frames are needed, and it takes these
  // settings instead of the world's.
  auto along = engine::HttpClient::PostFormNow(base + "/along", {{"email", "*1"}}, settings);
  EXPECT_TRUE(along.ok) << along.error;
  EXPECT_EQ(along.body, "done\n");
  lastCode.clear();
  auto down = engine::HttpClient::PostFormNow(base + "/down", {{"email", "*1"}}, settings);
  EXPECT_FALSE(down.ok) << "followed down to plain HTTP";
  EXPECT_EQ(lastCode, "") << "the plain address was never asked";
  tls.stop();
  serving.join();
}

TEST_F(GiftPhone, AReasonOfOneEndlessLineIsShownCut) {
  // One line with no break in it, so the cut has to count characters and cannot rely on line ends.
  body = "done\n-1\n5\n" + std::string(200000, 'x') + "\n---\n";
  Dial("*5");
  WaitForAnswer();
  ASSERT_TRUE(Shown("MenuCanvas/GiftsWindow/Gift"));
  EXPECT_EQ(Text("MenuCanvas/GiftsWindow/Gift/Reason"), std::string(Pellor::kMaxShownReason - 1, 'x') + "…");
}

TEST_F(GiftPhone, TheWindowClosesWhileItWaitsAndClosingDropsTheRequest) {
  body = "done\n-1\n500\nlate\n---\n";
  // Keeps the handler waiting, so that the window is certain to be in its Downloading view during
  // the checks.
  hold = true;
  Dial("*1404");
  ASSERT_TRUE(Shown("MenuCanvas/GiftsWindow/Downloading"));
  ASSERT_TRUE(Shown("MenuCanvas/GiftsWindow/CloseButton")) << "the way out is there while it waits";
  Tap("MenuCanvas/GiftsWindow/CloseButton");
  EXPECT_FALSE(Shown("MenuCanvas/GiftsWindow"));
  // Closing has already dropped the request, so this does not wait for the held service.
  WaitForAnswer();
  EXPECT_EQ(world->http.Pending(), 0u) << "the request itself is gone";
  EXPECT_FALSE(answered) << "dropped before the service answered";
  // The handler now goes on to its reply of 500 coins; the frames after it check that neither the
  // window nor the wallet changes.
  hold = false;
  Step(5);
  EXPECT_FALSE(Shown("MenuCanvas/GiftsWindow"));
  EXPECT_EQ(world->store.GetInt(SavedState::kCoins), 100);
}

TEST_F(GiftPhone, QuittingDropsAPendingRequestAtOnce) {
  // Stays set until the fixture's destructor. If destroying the world waited for the reply, it
  // would last until the handler's loop ran out, and answered would be true by then.
  hold = true;
  Dial("*1404");
  ASSERT_EQ(world->http.Pending(), 1u);
  world->Quit();
  world.reset();  // waits for nothing: the request was dropped
  EXPECT_FALSE(answered) << "the game was gone before the service answered";
}

TEST_F(GiftPhone, AnAnswerAfterTheWindowClosedChangesNothing) {
  body = "done\n-1\n500\nlate\n---\n";
  // The pause before the reply leaves time for the close tap to come first; unlike a held service,
  // this one answers by itself.
  delay = std::chrono::milliseconds(200);
  Dial("*1404");
  Tap("MenuCanvas/GiftsWindow/CloseButton");
  WaitForAnswer();
  EXPECT_FALSE(Shown("MenuCanvas/GiftsWindow"));
  EXPECT_EQ(world->store.GetInt(SavedState::kCoins), 100);
}

TEST_F(GiftPhone, TheKeypadHoldsTwentyCharactersAndOtherNumbersGoToTheDialEvent) {
  auto* phone = world->Find("MenuCanvas/Phone")->GetComponent<Pellor::Phone>();
  // A start value that no dial produces, so a listener that was never called does not look like an
  // empty number.
  std::string dialled = "none";
  phone->OnDial.AddListener([&](std::string s) { dialled = s; });
  Tap("MenuCanvas/PhoneButton");
  // The 21st press is ignored, which leaves 20 characters, and one backspace makes 19. Without a
  // leading "*" the number goes to the OnDial listeners and no gift window opens.
  for (int i = 0; i < 21; ++i) phone->KeypadButton_Click("7");
  EXPECT_EQ(phone->Screen().size(), 20u);
  phone->BackSpaceButton_Click();
  EXPECT_EQ(phone->Screen().size(), 19u);
  phone->DialButton_Click();
  EXPECT_EQ(dialled, std::string(19, '7'));
  EXPECT_FALSE(Shown("MenuCanvas/GiftsWindow"));
  phone->ResetButton_Click();
  EXPECT_EQ(phone->Screen(), "");
}

// The open phone takes every tap outside it: the menu's buttons under it do nothing.
TEST_F(GiftPhone, TheOpenPhoneHoldsTheScreen) {
  Tap("MenuCanvas/PhoneButton");
  ASSERT_TRUE(world->Find("MenuCanvas/Phone")->activeInHierarchy());
  for (const char* under : {"MenuCanvas/SettingsButton", "MenuCanvas/ShagerdButton", "MenuCanvas/PlayButton"}) {
    Tap(under);
    // activeSelf reads the panel's own flag, so a panel that had been opened under an inactive
    // parent would still be noticed.
    EXPECT_FALSE(world->Find("MenuCanvas/SettingsPanel")->activeSelf()) << under;
    EXPECT_FALSE(world->Find("MenuCanvas/ShagerdPanel")->activeSelf()) << under;
    EXPECT_FALSE(world->Find("MenuCanvas/EpisodeSection")->activeSelf()) << under;
  }
  EXPECT_TRUE(world->Find("MenuCanvas/Phone")->activeInHierarchy());
}

// Each kind of answer, as the player meets it: which view the window shows and its one line, and
// what collecting leaves in the wallet. Only a whole gift answer is ever collected from.
TEST_F(GiftPhone, EachAnswerShowsItsViewAndLine) {
  auto* fetch = Pellor::FetchGifts::Instance;
  // Taken from the scene while the window is still closed, so the test does not repeat the
  // wording.
  const std::string noGifts = Text("MenuCanvas/GiftsWindow/NoGifts/Text");
  // Wallets start at 100 in each row, so 500 coins make 600 and 20 make 120. The good gift before
  // a garbled one pays nothing, because the whole answer is refused. Refused or unknown gifts in a
  // whole answer are merely left out, which ends in NoGifts if none remain.
  struct Case {
    const char* what;
    int status;
    std::string body;
    const char* view;         // Gift, NoGifts or Error
    std::string line;         // the gift's name, or the view's text
    int coinsAfterCollect;    // wallet after collecting every gift shown
  } cases[] = {
      {"a whole answer", 200, "done\n-1\n500\nهدیهٔ سال نو\n---\n", "Gift", "۵۰۰ سکه", 600},
      {"done alone", 200, " Done \n", "NoGifts", noGifts, 100},
      {"a Wi-Fi login page", 200, "<html><body>Log in to continue</body></html>\n", "Error",
       fetch->generalErrorMessage, 100},
      {"an already-used reply", 200, "already used\n", "Error", fetch->generalErrorMessage, 100},
      {"an answer cut inside a gift", 200, "done\n-1\n500\nهدیه\n", "Error", fetch->generalErrorMessage, 100},
      {"an item that is not a number", 200, "done\n-1\nfive hundred\nهدیه\n---\n", "Error",
       fetch->generalErrorMessage, 100},
      {"a good gift, then a garbled one", 200, "done\n-1\n500\nok\n---\n-1\n5x\nbad\n---\n", "Error",
       fetch->generalErrorMessage, 100},
      {"only an unknown category", 200, "done\n555\n1\nwhat is this\n---\n", "NoGifts", noGifts, 100},
      {"an unknown category before coins", 200, "done\n555\n1\n?\n---\n-1\n20\nok\n---\n", "Gift", "۲۰ سکه", 120},
      {"coins beyond the limit", 200, "done\n-1\n100001\ntoo much\n---\n", "NoGifts", noGifts, 100},
      {"an HTTP error", 500, "oops", "Error", fetch->serverNotAvailableErrorMessage, 100},
      {"not found", 404, "", "Error", fetch->serverNotAvailableErrorMessage, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world->store.SetInt(SavedState::kCoins, 100);
    status = c.status;
    body = c.body;
    Dial("*5");
    WaitForAnswer();
    // Also checks that the other two views are hidden, so a view left over from the previous row
    // fails here.
    for (const char* view : {"Gift", "NoGifts", "Error"})
      EXPECT_EQ(Shown(std::string("MenuCanvas/GiftsWindow/") + view), std::string(view) == c.view) << view;
    const std::string shown = std::string(c.view) == "Gift" ? Text("MenuCanvas/GiftsWindow/Gift/Name")
                              : std::string(c.view) == "Error" ? Text("MenuCanvas/GiftsWindow/Error/Text")
                                                               : Text("MenuCanvas/GiftsWindow/NoGifts/Text");
    EXPECT_EQ(shown, c.line);
    // An answer yields at most ten gifts, so 12 taps are enough; the bound ends the loop if
    // collecting never closes the view.
    for (int i = 0; i < 12 && Shown("MenuCanvas/GiftsWindow/Gift"); ++i) Tap("MenuCanvas/GiftsWindow/Gift/CollectButton");
    EXPECT_EQ(world->store.GetInt(SavedState::kCoins), c.coinsAfterCollect);
    // Collecting the last gift has closed the window by itself; NoGifts and Error stay open and
    // would be in the way of the next row.
    if (Shown("MenuCanvas/GiftsWindow")) Tap("MenuCanvas/GiftsWindow/CloseButton");
  }
}

// Gifts collected once never come back: an answer after them that is not a gift answer is an
// error with retry, and no earlier gift shows or pays again.
TEST_F(GiftPhone, CollectedGiftsNeverComeBackWithALaterAnswer) {
  // Two gifts of 500 on top of 100 make 1100, the sum that must still stand at the end.
  body = "done\n-1\n500\nیک\n---\n-1\n500\nدو\n---\n";
  Dial("*1404");
  WaitForAnswer();
  Tap("MenuCanvas/GiftsWindow/Gift/CollectButton");
  Tap("MenuCanvas/GiftsWindow/Gift/CollectButton");
  ASSERT_EQ(world->store.GetInt(SavedState::kCoins), 1100);
  // The first does not open with "done"; the second does but stops after the item, so its 500 must
  // not be paid either.
  for (const char* other : {"<html>portal</html>", "done\n-1\n500\n"}) {
    SCOPED_TRACE(other);
    body = other;
    Dial("*1404");
    WaitForAnswer();
    EXPECT_TRUE(Shown("MenuCanvas/GiftsWindow/Error"));
    EXPECT_FALSE(Shown("MenuCanvas/GiftsWindow/Gift"));
    Tap("MenuCanvas/GiftsWindow/Error/RetryButton");
    WaitForAnswer();
    EXPECT_FALSE(Shown("MenuCanvas/GiftsWindow/Gift")) << "retry asks again and gets the same";
    Tap("MenuCanvas/GiftsWindow/CloseButton");
  }
  EXPECT_EQ(world->store.GetInt(SavedState::kCoins), 1100);
}

// The screen and the keys read in Persian digits; the service is sent the code as typed, with the
// same device id every time; a number without "*" is told how gift codes begin.
TEST_F(GiftPhone, TheCodeShowsInPersianAndGoesOutAsTypedWithTheDeviceId) {
  EXPECT_EQ(PlainText("MenuCanvas/Phone/Key7/Label"), "۷");
  Tap("MenuCanvas/PhoneButton");
  // Typed without a star, so Dial must refuse the number and show the hint instead of asking the
  // service.
  for (const char* key : {"Key1", "Key4", "Key0", "Key4"}) Tap(std::string("MenuCanvas/Phone/") + key);
  EXPECT_EQ(PlainText("MenuCanvas/Phone/Screen/Text"), "۱۴۰۴");
  EXPECT_EQ(Text("MenuCanvas/Phone/Hint"), "");
  Tap("MenuCanvas/Phone/Dial");
  EXPECT_FALSE(Shown("MenuCanvas/GiftsWindow")) << "not a gift code";
  EXPECT_NE(Text("MenuCanvas/Phone/Hint").find("*"), std::string::npos) << "the player is told codes begin with *";
  // Back takes off the last digit, 1404 to 140, and counts as typing for the hint.
  Tap("MenuCanvas/Phone/Back");
  EXPECT_EQ(PlainText("MenuCanvas/Phone/Screen/Text"), "۱۴۰");
  EXPECT_EQ(Text("MenuCanvas/Phone/Hint"), "") << "typing again clears the hint";
  // The phone is still open, so Dial clears the leftover 140 first; otherwise the code would be
  // added behind it.
  Dial("*1404");
  // The digits are Persian on the screen alone: the form below carries plain "*1404".
  EXPECT_EQ(PlainText("MenuCanvas/Phone/Screen/Text"), "*۱۴۰۴");
  WaitForAnswer();
  EXPECT_EQ(lastCode, "*1404");
  const std::string device = lastDevice;
  // The id is 32 lowercase hexadecimal digits, and the store holds the same text that was sent.
  EXPECT_EQ(device.size(), 32u);
  EXPECT_EQ(device.find_first_not_of("0123456789abcdef"), std::string::npos) << device;
  EXPECT_EQ(world->store.GetString(SavedState::kDeviceId), device);
  EXPECT_FALSE(world->store.HasPendingWrites()) << "the id is committed when it is made";
  Tap("MenuCanvas/GiftsWindow/CloseButton");
  // A different code in a second request, so an id derived from the code or made anew for each
  // request would show up.
  Dial("*7");
  WaitForAnswer();
  EXPECT_EQ(lastDevice, device) << "one device, one id";
}
