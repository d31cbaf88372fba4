// Every scene of the build list, laid out with the game's font at the reference size: each text
// widget holds its own text and every text the content can put in it (quest titles, dialogue
// lines, item names, the largest balance and price, the clock, gift names and error texts), and
// the pressable controls of one panel do not lie over one another.

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_components.h"
#include "core/TextSizeSetting.h"
#include "core/CoinManager.h"
#include "town/GameManager.h"
#include "engine/sdl/offscreen.h"
#include "engine/sdl/text_fit.h"
#include "engine/widgets.h"
#include "engine/world.h"
#include "gifts/Gifts.h"
#include "grocery/MarketBox.h"
#include "grocery/MarketItems.h"
#include "grocery/Timer.h"
#include "grocery/Torvan_CoinManager.h"
#include "grocery/Torvan_CustomerBox.h"
#include "grocery/Torvan_GameOver.h"
#include "grocery/Torvan_Items.h"
#include "story/StoryDatabase.h"
#include "story/Zemo_DialogueManager.h"
#include "story/Zemo_QuestManager.h"
#include "story/Zemo_QuestPanel.h"
#include "text/Numbers.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Rect;

// The largest amounts a player can see: the balance is a 32-bit integer; an apprentice holds
// at most this many; a shift pays one coin a customer, far below this.
constexpr long long kLargestBalance = INT_MAX;
constexpr long long kLargestApprenticeHold = 50000;
constexpr long long kLargestShiftPay = 9999;

std::string PathOf(const GameObject* o) {
  std::string path = o->name();
  for (const GameObject* p = o->parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

std::vector<std::string> BuildScenes() {
  std::ifstream in(fs::path(KAVEL_ASSETS_OUT) / "scenes" / "build.json");
  return nlohmann::json::parse(in).at("scenes").get<std::vector<std::string>>();
}

bool Overlap(const Rect& a, const Rect& b) {
  // Edges that only touch do not count.
  return a.x < b.x + b.w - 0.5f && b.x < a.x + a.w - 0.5f && a.y < b.y + b.h - 0.5f && b.y < a.y + a.h - 0.5f;
}

bool IsAncestor(const GameObject* a, const GameObject* b) {
  for (const GameObject* p = b->parent(); p; p = p->parent())
    if (p == a) return true;
  return false;
}

// The nearest panel with a drawn border at or above a widget, or null.
const GameObject* BorderedPanelOf(const GameObject* o) {
  for (const GameObject* p = o; p; p = p->parent()) {
    const auto* panel = p->GetComponent<engine::Panel>();
    if (panel && panel->borderWidth > 0 && panel->border.a > 0 && panel->image.Empty()) return p;
  }
  return nullptr;
}

class Layout : public ::testing::TestWithParam<std::string> {
 protected:
  Layout() {
    RegisterGameComponents(registry);
    dataDir = fs::path(::testing::TempDir()) / ("layout-" + std::to_string(getpid()) + "-" + GetParam());
    fs::remove_all(dataDir);
    world = std::make_unique<engine::World>(registry, KAVEL_ASSETS_OUT);
    world->store.Open(dataDir / "kavel.db");
    std::string error;
    renderer = engine::sdl::OffscreenRenderer::Create(KAVEL_ASSETS_OUT, 1920, 1080, error);
    EXPECT_NE(renderer, nullptr) << error;
  }
  ~Layout() override {
    world.reset();
    std::error_code ignored;
    fs::remove_all(dataDir, ignored);
  }

  // Every text the content can put into each text widget, besides the one it holds.
  std::map<const engine::Graphic*, std::vector<std::string>> ContentTexts() {
    std::map<const engine::Graphic*, std::vector<std::string>> texts;
    auto add = [&](const engine::Graphic* widget, const std::string& text) {
      if (widget) texts[widget].push_back(text);
    };
    auto& story = StoryDatabase::Get(*world);
    int highestPrice = 0;
    for (const auto* q : story.Quests()) highestPrice = std::max(highestPrice, q->coinRequirement);
    for (auto* m : world->FindAll<Zemo_QuestManager>())
      for (const auto* q : story.Quests()) add(m->questShowerText.get(), q->questName);
    for (auto* m : world->FindAll<Zemo_DialogueManager>()) {
      for (const auto& file : fs::directory_iterator(fs::path(KAVEL_ASSETS_OUT) / "story" / "dialogues")) {
        const auto* dialogue = story.Dialogue(*world, file.path().stem().string());
        if (!dialogue) continue;
        for (const auto& line : dialogue->dialogueDetails) add(m->dialoguePlace.get(), line.dialogueText);
      }
    }
    for (auto* p : world->FindAll<Zemo_QuestPanel>()) add(p->coinTextQuest.get(), PersianNumber(highestPrice));
    for (auto* c : world->FindAll<CoinManager>()) add(c->_coinText.get(), PersianNumber(kLargestBalance));
    for (auto* g : world->FindAll<GameManager>())
      add(g->collectedCoinText.get(), PersianNumber(kLargestApprenticeHold));
    std::vector<std::string> items;
    for (auto* i : world->FindAll<MarketItems>()) items.push_back(i->farsiName);
    for (auto* i : world->FindAll<Torvan_Items>()) items.push_back(i->farsiName);
    for (auto* b : world->FindAll<MarketBox>())
      for (const auto& name : items) add(b->itemText.get(), name);
    for (auto* b : world->FindAll<Torvan_CustomerBox>())
      for (const auto& name : items) add(b->itemText.get(), name);
    for (auto* c : world->FindAll<Torvan_CoinManager>()) add(c->coinText.get(), PersianNumber(kLargestShiftPay));
    for (auto* c : world->FindAll<Torvan_GameOver>()) add(c->coinText.get(), PersianNumber(kLargestShiftPay));
    for (auto* t : world->FindAll<Timer>()) add(t->timerText.get(), PersianDigits("59 : 59"));
    for (auto* f : world->FindAll<Pellor::FetchGifts>()) {
      for (auto* s : world->FindAll<Pellor::GiftSection>()) {
        for (const auto& c : f->categories) {
          std::string name = c.textFormat;
          if (auto at = name.find("{0}"); at != std::string::npos) name.replace(at, 3, PersianNumber(99999));
          add(s->itemNameText.get(), name);
        }
      }
      for (auto* w : world->FindAll<Pellor::GiftsWindow>())
        for (const auto* message :
             {&f->noInternetErrorMessage, &f->serverNotAvailableErrorMessage, &f->generalErrorMessage})
          add(w->errorText.get(), *message);
    }
    return texts;
  }

  void CheckText(const engine::Graphic* widget, const std::string& text, float fontSize, bool bold, bool rtl,
                 float lineSpacing, engine::TextAlign alignment) {
    if (text.empty() || !renderer) return;
    const Rect r = engine::ScreenRect(widget->gameObject());
    engine::sdl::TextStyle style;
    style.pixelSize = static_cast<int>(std::lround(fontSize));
    style.bold = bold;
    style.rtl = rtl;
    style.lineSpacing = lineSpacing;
    engine::sdl::TextRenderer& fonts = renderer->drawer().text();
    auto fit = engine::sdl::FitText(fonts, text, style, static_cast<int>(r.w), static_cast<int>(r.h));
    EXPECT_TRUE(fit.fits) << GetParam() << ": " << PathOf(widget->gameObject()) << " (" << r.w << "x" << r.h
                          << ", size " << fontSize << ") does not hold \"" << text << "\"";
    // Where the lines are drawn: centred up and down, placed across by the alignment.
    style.pixelSize = fit.pixelSize;
    if (rtl) style.wrapWidth = static_cast<int>(r.w);
    const auto extent = fonts.Measure(text, style);
    float x = r.x + (r.w - extent.width) / 2;
    if (alignment == engine::TextAlign::Left) x = r.x;
    if (alignment == engine::TextAlign::Right) x = r.x + r.w - extent.width;
    const float y = r.y + (r.h - extent.height) / 2;
    const Rect drawn{x, y, static_cast<float>(extent.width), static_cast<float>(extent.height)};
    if (const GameObject* bordered = BorderedPanelOf(widget->gameObject())) {
      const Rect p = engine::ScreenRect(bordered);
      const float b = bordered->GetComponent<engine::Panel>()->borderWidth;
      EXPECT_TRUE(x >= p.x + b - 0.5f && y >= p.y + b - 0.5f && x + extent.width <= p.x + p.w - b + 0.5f &&
                  y + extent.height <= p.y + p.h - b + 0.5f)
          << GetParam() << ": " << PathOf(widget->gameObject()) << " draws \"" << text << "\" at (" << x << ", "
          << y << ") " << extent.width << "x" << extent.height << ", over the border of " << PathOf(bordered);
    }
    // An icon beside the text (a picture among its siblings that does not hold the text) stays clear.
    if (const GameObject* parent = widget->gameObject()->parent()) {
      for (const GameObject* sibling : parent->children()) {
        if (sibling == widget->gameObject() || !sibling->GetComponent<engine::Image>()) continue;
        const Rect icon = engine::ScreenRect(sibling);
        const bool holds = icon.x <= r.x && icon.y <= r.y && icon.x + icon.w >= r.x + r.w && icon.y + icon.h >= r.y + r.h;
        if (holds) continue;
        // Glyph boxes are taller than the letters; across is what matters beside an icon.
        const bool across = drawn.x < icon.x + icon.w && icon.x < drawn.x + drawn.w;
        const bool level = drawn.y + drawn.h / 4 < icon.y + icon.h && icon.y < drawn.y + drawn.h * 3 / 4;
        EXPECT_FALSE(across && level) << GetParam() << ": " << PathOf(widget->gameObject()) << " draws \"" << text
                                      << "\" over " << PathOf(sibling);
      }
    }
  }

  void CheckEveryText(bool largeText);

  engine::ComponentRegistry registry;
  fs::path dataDir;
  std::unique_ptr<engine::World> world;
  std::unique_ptr<engine::sdl::OffscreenRenderer> renderer;
};

void Layout::CheckEveryText(bool largeText) {
  auto errors = world->LoadSceneNow(GetParam());
  ASSERT_TRUE(errors.empty()) << errors.front().Text();
  world->Frame(1.0 / 60, {});
  // The player's large-text setting grows the texts it covers.
  if (largeText)
    for (auto* setting : world->FindAll<TextSizeSetting>()) setting->Apply(true);
  auto content = ContentTexts();
  for (auto* t : world->FindAll<engine::Text>()) {
    CheckText(t, t->text, t->fontSize, t->bold, false, 0, t->alignment);
    for (const auto& text : content[t]) CheckText(t, text, t->fontSize, t->bold, false, 0, t->alignment);
  }
  for (auto* t : world->FindAll<engine::RtlText>()) {
    CheckText(t, t->text, t->fontSize, t->bold, true, t->lineSpacing, t->alignment);
    for (const auto& text : content[t]) CheckText(t, text, t->fontSize, t->bold, true, t->lineSpacing, t->alignment);
  }
}

TEST_P(Layout, EveryTextFitsItsWidget) { CheckEveryText(false); }
TEST_P(Layout, EveryTextFitsItsWidgetInLargeText) { CheckEveryText(true); }

// A window is the outermost hidden object a control lies in (panels open by showing it), or its
// canvas. Two controls of one window are on screen together unless each lies in its own hidden
// section of it (the gift window's error and gift sections take turns), so none may cover another.
const GameObject* WindowOf(const GameObject* o) {
  const GameObject* window = nullptr;
  for (const GameObject* p = o->parent(); p; p = p->parent()) {
    if (p->GetComponent<engine::Canvas>()) return window ? window : p;
    if (!p->activeSelf()) window = p;
  }
  return window;
}

bool HiddenBelow(const GameObject* o, const GameObject* ancestor) {
  for (const GameObject* p = o->parent(); p && p != ancestor; p = p->parent())
    if (!p->activeSelf()) return true;
  return false;
}

const GameObject* CommonAncestor(const GameObject* a, const GameObject* b) {
  for (const GameObject* p = a->parent(); p; p = p->parent())
    if (IsAncestor(p, b)) return p;
  return nullptr;
}

TEST_P(Layout, ControlsOfOneWindowDoNotOverlap) {
  auto errors = world->LoadSceneNow(GetParam());
  ASSERT_TRUE(errors.empty()) << errors.front().Text();
  std::vector<const GameObject*> controls;
  for (auto* s : world->FindAll<engine::Selectable>())
    if (engine::CanvasOf(s->gameObject())) controls.push_back(s->gameObject());
  for (size_t i = 0; i < controls.size(); ++i) {
    for (size_t j = i + 1; j < controls.size(); ++j) {
      const GameObject* a = controls[i];
      const GameObject* b = controls[j];
      if (a == b || IsAncestor(a, b) || IsAncestor(b, a) || WindowOf(a) != WindowOf(b)) continue;
      // A cover laid exactly over a control stands in for it (the lock over a locked episode).
      const Rect ra = engine::ScreenRect(a), rb = engine::ScreenRect(b);
      if (ra.x == rb.x && ra.y == rb.y && ra.w == rb.w && ra.h == rb.h) continue;
      const GameObject* common = CommonAncestor(a, b);
      if (HiddenBelow(a, common) && HiddenBelow(b, common)) continue;
      EXPECT_FALSE(Overlap(engine::ScreenRect(a), engine::ScreenRect(b)))
          << GetParam() << ": " << PathOf(a) << " and " << PathOf(b) << " lie over each other";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, Layout, ::testing::ValuesIn(BuildScenes()));

}  // namespace
