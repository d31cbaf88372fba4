/*
 * Holds the behaviour that the three advertised games share; the subclasses supply the field and
 * method names through virtual functions. A tap on a point sets the target and the walking flag,
 * WalkToPlace moves the player by CurrentLeg, and arrival starts a short wait that ends by opening
 * the panel held by the point's manager. The store pages are opened separately, by OpenURL_Manager
 * for the configured store or by Zemo_OpenURL for its single address.
 */
#include "promo/PromoPoints.h"

#include "core/StartOrder.h"
#include "engine/log.h"
#include "engine/registry.h"
#include "engine/world.h"

void PromoPanel::Fields(engine::FieldVisitor& v) {
  v.Field(PanelField(), panel);
  v.Method(OpenMethod(), [this] { Open(); });
  v.Method("CancelPanel", [this] { CancelPanel(); });
  v.Method("DownloadGame", [this] { DownloadGame(); });
  // A second name for DownloadGame, registered on every panel type and not only on KarvoPanel.
  v.Method("KarvoActive", [this] { DownloadGame(); });
}

void PromoPanel::Open() {
  if (auto* p = panel.get()) p->SetActive(true);
}

void PromoPanel::CancelPanel() {
  if (auto* p = panel.get()) p->SetActive(false);
}

void PromoPanel::DownloadGame() { engine::Log::Infof("%s: download asked for", Game()); }

void PromoManager::Fields(engine::FieldVisitor& v) {
  std::string name = Name();
  v.Field("panel", panel);
  // Both names are built from Name(): "dornik" gives "dornikPoint" and "dornikPointerPos", so
  // changing Name() renames the fields.
  v.Field((name + "Point").c_str(), point);
  v.Field((name + "PointerPos").c_str(), pointerPos);
  v.Method(PlacingMethod(), [this] { InstantiatePointer(); });
}

void PromoPoint::Fields(engine::FieldVisitor& v) {
  if (*CharacterField()) v.Field(CharacterField(), character);
  v.Field("stopDistance", stopDistance);
  v.Field("manager", manager);
  v.MethodPoint(SetTargetMethod(), [this](engine::Vec2 p) { MoveToPointPosition(p); });
  v.Method(DelayedOpeningMethod(), [this] { StartRoutine(OpenWindowWithDelay()); });
}

void PromoPoint::OnClick() {
  // Without a manager the old target stays, but CurrentLeg then gives no leg to walk.
  if (auto* m = manager.get()) target = m->pointerPos.xy();
  isMoving = true;
}

std::optional<WalkToPlace::Leg> PromoPoint::CurrentLeg() {
  auto* m = manager.get();
  if (!m) return std::nullopt;
  // After a tap both values are the pointer's x; after MoveToPointPosition they can differ, as 2
  // and 5 for a target x of 2 and a pointer x of 5.
  return Leg{target.x, m->pointerPos.x};
}

void PromoPoint::OnStep(PlayerMovement&, bool right) {
  if (auto* c = character.get()) c->transform().SetRotationY(right ? 180 : 0);
}

void PromoPoint::OnArrival(PlayerMovement&, float) { StartRoutine(OpenWindowWithDelay()); }

engine::Routine PromoPoint::OpenWindowWithDelay() {
  co_await engine::WaitSeconds(0.5);
  if (auto* m = manager.get())
    if (auto* p = m->panel.get()) p->Open();
}

void OpenURL_Manager::Fields(engine::FieldVisitor& v) {
  v.Field("_Market", _Market);
  v.Field("dornikMyket", dornikMyket);
  v.Field("dornikCafeBazaar", dornikCafeBazaar);
  v.Field("melvraMyket", melvraMyket);
  v.Field("melvraCafeBazaar", melvraCafeBazaar);
  v.Field("karvoMyket", karvoMyket);
  v.Field("karvoCafeBazaar", karvoCafeBazaar);
  v.Field("noBrowserNotice", noBrowserNotice);
  v.Field("noticeSeconds", noticeSeconds);
  v.Method("Dornik_URL", [this] { Dornik_URL(); });
  v.Method("Melvra_URL", [this] { Melvra_URL(); });
  v.Method("Karvo_URL", [this] { Karvo_URL(); });
}

void OpenURL_Manager::Open(const std::string& myket, const std::string& cafeBazaar) {
  // Stays false for a _Market value outside the two cases, so the notice is shown then too.
  bool opened = false;
  switch (_Market) {
    case Market::Myket:
      opened = world().OpenUrl(myket);
      break;
    case Market::CafeBazaar:
      opened = world().OpenUrl(cafeBazaar);
      break;
  }
  if (!opened) StartRoutine(ShowNoBrowser());
}

engine::Routine OpenURL_Manager::ShowNoBrowser() {
  if (auto* n = noBrowserNotice.get()) n->SetActive(true);
  // Real time, so the notice also closes while timeScale is 0.
  co_await engine::WaitRealSeconds(noticeSeconds);
  if (auto* n = noBrowserNotice.get()) n->SetActive(false);
}

void Zemo_OpenURL::Fields(engine::FieldVisitor& v) {
  v.Field("melvraMyket", melvraMyket);
  v.Method("Myket_URL_Melvra_", [this] { Myket_URL_Melvra_(); });
}

void Zemo_OpenURL::Myket_URL_Melvra_() {
  if (melvraMyket.empty()) {
    engine::Log::Warning("Zemo_OpenURL: no page address set");
    return;
  }
  world().OpenUrl(melvraMyket);
}

// Only the concrete types are registered; PromoPanel, PromoManager and PromoPoint have pure
// virtual functions and cannot be created.
void RegisterPromoComponents(engine::ComponentRegistry& r) {
  r.Add<DornikPanel>("DornikPanel", StartOrder::kDefault);
  r.Add<MelvraPanel>("MelvraPanel", StartOrder::kDefault);
  r.Add<KarvoPanel>("KarvoPanel", StartOrder::kDefault);
  r.Add<DornikManager>("DornikManager", StartOrder::kDefault);
  r.Add<MelvraManager>("MelvraManager", StartOrder::kDefault);
  r.Add<KarvoManager>("KarvoManager", StartOrder::kDefault);
  r.Add<ClickablePoint_Dornik>("ClickablePoint_Dornik", StartOrder::kDefault);
  r.Add<ClickablePoint_Melvra>("ClickablePoint_Melvra", StartOrder::kDefault);
  r.Add<ClickablePoint_Karvo>("ClickablePoint_Karvo", StartOrder::kDefault);
  r.Add<OpenURL_Manager>("OpenURL_Manager", StartOrder::kDefault);
  r.Add<Zemo_OpenURL>("Zemo_OpenURL", StartOrder::kDefault);
}
