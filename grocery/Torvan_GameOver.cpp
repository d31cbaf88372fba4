#include "grocery/Torvan_GameOver.h"

#include <algorithm>
#include <string>

#include "core/SceneNames.h"
#include "engine/assert.h"
#include "engine/world.h"
#include "grocery/Torvan_CoinManager.h"
#include "text/Numbers.h"

void Torvan_GameOver::Fields(engine::FieldVisitor& v) {
  v.Field("fadeDuration", fadeDuration);
  v.Field("resultPage", resultPage);
  v.Field("winningSoundEffect", winningSoundEffect);
  v.Field("customersPanel", customersPanel);
  v.Field("blackScreen", blackScreen);
  v.Field("coinText", coinText);
  v.Method("ReturnToGameplayScene", [this] { ReturnToGameplayScene(); });
  v.Method("ResultPage", [this] { ResultPage(); });
}

void Torvan_GameOver::ResultPage() {
  // The clock and the end of the day may both ask; the page opens, and the shift is paid, once.
  if (resultShown_) return;
  resultShown_ = true;
  if (auto* p = resultPage.get()) p->SetActive(true);
  if (auto* s = winningSoundEffect.get()) s->Play();
  if (auto* p = customersPanel.get()) p->SetActive(false);
  ShowCoin();
  PayShiftOnce();
}

void Torvan_GameOver::ShowCoin() {
  auto* coins = Torvan_CoinManager::Instance;
  if (auto* t = coinText.get()) t->text = PersianNumber(coins ? coins->GameplayCoins() : 0);
}

bool Torvan_GameOver::PayShiftOnce() {
  if (paid_) return false;
  paid_ = true;
  auto* coins = Torvan_CoinManager::Instance;
  KAVEL_FAIL_COND_V(!coins, false);
  const bool now = coins->AddToMainCoins();
  world().store.Save();
  return now;
}

void Torvan_GameOver::ReturnToGameplayScene() {
  // One press leaves once: a second would start a second fade and a second load.
  if (returning_) return;
  returning_ = true;
  StartRoutine(FadeBlackScreenToStart());
  StartRoutine(BackToGameplayAfterFading());
  // The day may have been ended from the pause menu, with game time stopped.
  world().time.timeScale = 1;
}

engine::Routine Torvan_GameOver::FadeBlackScreenToStart() {
  auto* image = blackScreen.get();
  if (!image) co_return;
  image->gameObject()->SetActive(true);
  engine::Color colour = image->color;
  if (fadeDuration <= 0) {
    // A fade of no length is black at once (a division by zero would never finish).
    colour.a = 1;
    image->color = colour;
    co_return;
  }
  float elapsed = 0;
  while (elapsed < fadeDuration) {
    elapsed += static_cast<float>(world().time.deltaTime);
    colour.a = std::clamp(elapsed / fadeDuration, 0.0f, 1.0f);
    if (auto* still = blackScreen.get()) still->color = colour;
    co_await engine::NextFrame();
  }
}

engine::Routine Torvan_GameOver::BackToGameplayAfterFading() {
  co_await engine::WaitSeconds(1.5);
  world().LoadScene(SceneNames::kGamePlay);
}
