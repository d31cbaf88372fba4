// SDL events as the game sees them, fed to the translator as made-up events (no window needed).

#include "engine/sdl/input_events.h"

#include <gtest/gtest.h>

namespace {

using engine::InputEvent;
using engine::Vec2;
using engine::sdl::EventTranslator;
using Type = InputEvent::Type;

// Motion and button events use different members of SDL's event union, so the type decides which
// one is filled in. The default device number stands for a real mouse rather than one made from
// touches.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

// Finger positions are fractions of the window, 0 to 1, unlike the mouse's pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// The modifiers and the repeat flag are given per event, as SDL reports them, so a release may
// carry other modifiers than its press.
SDL_Event Key(Uint32 type, SDL_Scancode code, SDL_Keycode sym = SDLK_UNKNOWN, Uint16 mod = 0, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat;
  return e;
}

// A size change also needs data1 and data2, which the caller fills in.
SDL_Event Window(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

SDL_Event Plain(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

class Translator : public ::testing::Test {
 protected:
  // A square window: the layer is heightened (420 reference pixels above and below the reference area).
  Translator() { t.SetWindowSize(1000, 1000); }
  // Returns only what this batch produced, while the translator keeps its state (fingers down,
  // paused or not, window size) for the next call in the same test. The requests that Translate
  // returns are dropped, so a test about those calls it directly.
  std::vector<InputEvent> Feed(std::initializer_list<SDL_Event> events) {
    std::vector<InputEvent> out;
    for (const auto& e : events) t.Translate(e, out);
    return out;
  }
  EventTranslator t;
};

// Half a reference pixel of tolerance, enough for rounding but less than the 1.92 reference pixels
// one window pixel covers in the square window.
void ExpectPointer(const InputEvent& e, Type type, Vec2 at) {
  EXPECT_EQ(e.type, type);
  EXPECT_NEAR(e.position.x, at.x, 0.5f);
  EXPECT_NEAR(e.position.y, at.y, 0.5f);
}

// One window pixel is 1920 / 1000 = 1.92 reference pixels, and the picture's top is at y 218.75.
// So y 781 becomes (781 - 218.75) * 1.92 = 1079.5, and y 219 becomes 0.25 * 1.92 = 0.5.
TEST_F(Translator, MouseClicksMapToReferenceCoordinates) {
  auto out =
      Feed({Mouse(SDL_MOUSEBUTTONDOWN, 500, 500), Mouse(SDL_MOUSEMOTION, 1000, 781), Mouse(SDL_MOUSEBUTTONUP, 0, 219)});
  ASSERT_EQ(out.size(), 3u);
  ExpectPointer(out[0], Type::PointerDown, {960, 540});
  ExpectPointer(out[1], Type::PointerMove, {1920, 1079.5f});
  ExpectPointer(out[2], Type::PointerUp, {0, 0.5f});
}

// SDL also sends a touch as mouse events marked SDL_TOUCH_MOUSEID. The finger events already
// report it, so taking both would press twice.
TEST_F(Translator, TouchesAreNotCountedTwiceAndOtherButtonsAreIgnored) {
  auto out =
      Feed({Mouse(SDL_MOUSEBUTTONDOWN, 500, 500, SDL_TOUCH_MOUSEID), Mouse(SDL_MOUSEMOTION, 10, 10, SDL_TOUCH_MOUSEID),
            Mouse(SDL_MOUSEBUTTONDOWN, 500, 500, 0, SDL_BUTTON_RIGHT)});
  EXPECT_TRUE(out.empty());
}

// Finger 7 gets pointer 1 and finger 8 pointer 2. Lifting 7 frees number 1, which finger 9 takes
// while 8 still holds 2. The release is still reported under the old number.
TEST_F(Translator, EachFingerIsAPointerOfItsOwnAndLiftedNumbersAreReused) {
  auto out = Feed({Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f),
                   Finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f), Finger(SDL_FINGERMOTION, 7, 1.0f, 0.5f),
                   Finger(SDL_FINGERUP, 7, 1.0f, 0.5f), Finger(SDL_FINGERDOWN, 9, 0.0f, 0.21875f),
                   Finger(SDL_FINGERUP, 8, 0.2f, 0.2f), Finger(SDL_FINGERMOTION, 5, 0.3f, 0.3f)});
  ASSERT_EQ(out.size(), 7u) << "a finger that never touched down is not reported";
  const std::pair<Type, int> expected[] = {{Type::PointerDown, 1}, {Type::PointerDown, 2}, {Type::PointerMove, 2},
                                           {Type::PointerMove, 1}, {Type::PointerUp, 1},   {Type::PointerDown, 1},
                                           {Type::PointerUp, 2}};
  for (size_t i = 0; i < out.size(); ++i) {
    EXPECT_EQ(out[i].type, expected[i].first) << i;
    EXPECT_EQ(out[i].pointer, expected[i].second) << i;
  }
  ExpectPointer(out[0], Type::PointerDown, {960, 540});
  ExpectPointer(out[3], Type::PointerMove, {1920, 540});
  // 0.21875 of 1000 pixels is 218.75, the top edge of the picture.
  ExpectPointer(out[5], Type::PointerDown, {0, 0});
}

TEST_F(Translator, KeysTheGameUsesAreReportedByName) {
  struct Case {
    SDL_Scancode code;
    SDL_Keycode sym;
    const char* name;  // null: not reported
  };
  // The Back key appears twice because it must also be known by its key code when the scancode is
  // unknown.
  const Case cases[] = {
      {SDL_SCANCODE_LEFT, SDLK_LEFT, "Left"},
      {SDL_SCANCODE_RIGHT, SDLK_RIGHT, "Right"},
      {SDL_SCANCODE_A, SDLK_a, "A"},
      {SDL_SCANCODE_D, SDLK_d, "D"},
      {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, "Escape"},
      {SDL_SCANCODE_AC_BACK, SDLK_AC_BACK, "Back"},
      {SDL_SCANCODE_UNKNOWN, SDLK_AC_BACK, "Back"},
      {SDL_SCANCODE_SPACE, SDLK_SPACE, "Space"},
      {SDL_SCANCODE_RETURN, SDLK_RETURN, "Return"},
      {SDL_SCANCODE_Q, SDLK_q, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name ? c.name : "unused key");
    auto out =
        Feed({Key(SDL_KEYDOWN, c.code, c.sym), Key(SDL_KEYDOWN, c.code, c.sym, 0, 1), Key(SDL_KEYUP, c.code, c.sym)});
    if (!c.name) {
      EXPECT_TRUE(out.empty());
      continue;
    }
    ASSERT_EQ(out.size(), 2u) << "key repeat is not a new press";
    EXPECT_EQ(out[0].type, Type::KeyDown);
    EXPECT_EQ(out[1].type, Type::KeyUp);
    EXPECT_EQ(out[0].key, c.name);
    EXPECT_EQ(out[1].key, c.name);
  }
}

TEST_F(Translator, F11AndAltReturnToggleFullscreenWithoutReachingTheGame) {
  std::vector<InputEvent> out;
  EXPECT_EQ(t.Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_F11), out), EventTranslator::Request::ToggleFullscreen);
  EXPECT_EQ(t.Translate(Key(SDL_KEYUP, SDL_SCANCODE_F11), out), EventTranslator::Request::None);
  EXPECT_EQ(t.Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT), out),
            EventTranslator::Request::ToggleFullscreen);
  // Alt is already up when Return is released, so the modifiers alone can't tell this release from
  // a plain one. The translator has to remember that it kept the press to itself, or the game
  // would see a release without a press.
  EXPECT_EQ(t.Translate(Key(SDL_KEYUP, SDL_SCANCODE_RETURN, SDLK_RETURN), out), EventTranslator::Request::None);
  EXPECT_TRUE(out.empty());
  t.Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN), out);
  ASSERT_EQ(out.size(), 1u) << "a plain Return afterwards is a key again";
  EXPECT_EQ(out[0].key, "Return");
}

TEST_F(Translator, LeavingAndComingBackPauseAndResumeOnce) {
  // The game starts out active, so the first focus gain reports nothing. Losing focus pauses, and
  // the two background events find it paused already. The return brings several events too but one
  // resume, after which the last loss pauses again.
  auto out = Feed({Window(SDL_WINDOWEVENT_FOCUS_GAINED), Window(SDL_WINDOWEVENT_FOCUS_LOST),
                   Plain(SDL_APP_WILLENTERBACKGROUND), Plain(SDL_APP_DIDENTERBACKGROUND),
                   Plain(SDL_APP_WILLENTERFOREGROUND), Plain(SDL_APP_DIDENTERFOREGROUND),
                   Window(SDL_WINDOWEVENT_FOCUS_GAINED), Window(SDL_WINDOWEVENT_FOCUS_LOST)});
  std::vector<Type> types;
  for (const auto& e : out) types.push_back(e.type);
  EXPECT_EQ(types, (std::vector<Type>{Type::Pause, Type::Resume, Type::Pause}));
}

TEST_F(Translator, QuitAndResizes) {
  SDL_Event resized = Window(SDL_WINDOWEVENT_SIZE_CHANGED);
  resized.window.data1 = 1280;
  resized.window.data2 = 720;
  // The resize itself isn't reported but must take effect before the click: at 1280x720 the corner
  // is (1920, 1080), while the square window's scale would put x at 2457.6.
  auto out = Feed({resized, Mouse(SDL_MOUSEBUTTONDOWN, 1280, 720), Plain(SDL_QUIT)});
  ASSERT_EQ(out.size(), 2u);
  ExpectPointer(out[0], Type::PointerDown, {1920, 1080});
  EXPECT_EQ(out[1].type, Type::Quit);
}

}  // namespace
