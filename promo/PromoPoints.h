#pragma once
// Three places in the town advertise the studio's other games: tapping one walks the player there,
// and on arrival a panel presents the game with a control that opens its page in the chosen app
// store. The three (Dornik, Melvra, Karvo) share one behaviour and differ in their names.

#include <string>

#include "core/WalkToPlace.h"
#include "engine/component.h"
#include "engine/gameobject.h"
#include "engine/registry.h"

// The panel of one advertised game.
class PromoPanel : public engine::Component {
 public:
  engine::Ref<engine::GameObject> panel;
  void Fields(engine::FieldVisitor& v) override;
  void Open();
  void CancelPanel();
  void DownloadGame();

 protected:
  virtual const char* PanelField() const = 0;
  virtual const char* OpenMethod() const = 0;
  virtual const char* Game() const = 0;
};

class DornikPanel : public PromoPanel {
 public:
  void OpenDornikPanel() { Open(); }

 protected:
  const char* PanelField() const override { return "dornikPanel"; }
  const char* OpenMethod() const override { return "OpenDornikPanel"; }
  const char* Game() const override { return "Dornik"; }
};
class MelvraPanel : public PromoPanel {
 public:
  void OpenMelvraPanel() { Open(); }

 protected:
  const char* PanelField() const override { return "melvraPanel"; }
  const char* OpenMethod() const override { return "OpenMelvraPanel"; }
  const char* Game() const override { return "Melvra"; }
};
class KarvoPanel : public PromoPanel {
 public:
  void OpenKarvoPanel() { Open(); }
  void KarvoActive() { DownloadGame(); }

 protected:
  const char* PanelField() const override { return "karvoPanel"; }
  const char* OpenMethod() const override { return "OpenKarvoPanel"; }
  const char* Game() const override { return "Karvo"; }
};

// Holds a point's place and its panel.
class PromoManager : public engine::Component {
 public:
  engine::Ref<PromoPanel> panel;
  engine::Ref<engine::GameObject> point;
  engine::Vec3 pointerPos;
  void Fields(engine::FieldVisitor& v) override;
  void Start() override { InstantiatePointer(); }
  // Places the point object at the pointer position (InstantiateDornikPointer and kin).
  void InstantiatePointer() {
    if (auto* p = point.get()) p->transform().SetPosition(pointerPos);
  }

 protected:
  virtual const char* Name() const = 0;  // "dornik", "melvra", "karvo"
  virtual const char* PlacingMethod() const = 0;
};
class DornikManager : public PromoManager {
 protected:
  const char* Name() const override { return "dornik"; }
  const char* PlacingMethod() const override { return "InstantiateDornikPointer"; }
};
class MelvraManager : public PromoManager {
 protected:
  const char* Name() const override { return "melvra"; }
  const char* PlacingMethod() const override { return "InstantiateMelvraPointer"; }
};
class KarvoManager : public PromoManager {
 protected:
  const char* Name() const override { return "karvo"; }
  const char* PlacingMethod() const override { return "InstantiateShagerdPointer"; }
};

// The tap point: walks the player there and opens the panel half a second after arrival.
class PromoPoint : public WalkToPlace {
 public:
  engine::Ref<engine::GameObject> character;  // turned to face the player (none for Karvo)
  engine::Vec2 target;
  engine::Ref<PromoManager> manager;

  void Fields(engine::FieldVisitor& v) override;
  void OnClick() override;
  engine::Routine OpenWindowWithDelay();
  // The set-target operation: walks the player towards `_pos` as a tap walks him to the point.
  void MoveToPointPosition(engine::Vec2 _pos) {
    target = _pos;
    isMoving = true;
  }

 protected:
  // The step goes to `target`; arrival is measured from the manager's pointer position.
  std::optional<Leg> CurrentLeg() override;
  void OnStep(PlayerMovement& player, bool right) override;
  void OnArrival(PlayerMovement& player, float playerX) override;

  virtual const char* CharacterField() const = 0;  // "" when the point turns no character
  virtual const char* TargetName() const = 0;
  virtual const char* SetTargetMethod() const = 0;
  virtual const char* DelayedOpeningMethod() const = 0;
};
class ClickablePoint_Dornik : public PromoPoint {
 protected:
  const char* CharacterField() const override { return "dornik"; }
  const char* TargetName() const override { return "Dornik"; }
  const char* SetTargetMethod() const override { return "MoveToMelvraPointPosition"; }
  const char* DelayedOpeningMethod() const override { return "OpenDornikWindowWithDelay"; }
};
class ClickablePoint_Melvra : public PromoPoint {
 protected:
  const char* CharacterField() const override { return "melvra"; }
  const char* TargetName() const override { return "Melvra"; }
  const char* SetTargetMethod() const override { return "MoveToMelvraPointPosition"; }
  const char* DelayedOpeningMethod() const override { return "OpenMelvraWindowWithDelay"; }
};
class ClickablePoint_Karvo : public PromoPoint {
 protected:
  const char* CharacterField() const override { return ""; }
  const char* TargetName() const override { return "Karvo"; }
  const char* SetTargetMethod() const override { return "MoveToKarvoPointPosition"; }
  const char* DelayedOpeningMethod() const override { return "OpenKarvoWindowWithDelay"; }
};

// Opens the advertised games' pages in the store the build is for.
class OpenURL_Manager : public engine::Component {
 public:
  enum class Market { Myket = 0, CafeBazaar = 1 };
  Market _Market = Market::Myket;
  // The six page addresses: each game in each store.
  std::string dornikMyket, dornikCafeBazaar, melvraMyket, melvraCafeBazaar, karvoMyket, karvoCafeBazaar;
  // Shown for `noticeSeconds` of real time when no store app or browser takes the address.
  engine::Ref<engine::GameObject> noBrowserNotice;
  float noticeSeconds = 4;

  void Fields(engine::FieldVisitor& v) override;
  void Dornik_URL() { Open(dornikMyket, dornikCafeBazaar); }
  void Melvra_URL() { Open(melvraMyket, melvraCafeBazaar); }
  void Karvo_URL() { Open(karvoMyket, karvoCafeBazaar); }

 private:
  void Open(const std::string& myket, const std::string& cafeBazaar);
  engine::Routine ShowNoBrowser();
};

// Opens one fixed game page in Myket.
class Zemo_OpenURL : public engine::Component {
 public:
  std::string melvraMyket;
  void Fields(engine::FieldVisitor& v) override;
  void Myket_URL_Melvra_();
};

template <>
struct engine::EnumNames<OpenURL_Manager::Market> {
  static constexpr const char* list[] = {"Myket", "CafeBazaar"};
  static constexpr std::span<const char* const> names{list};
};

void RegisterPromoComponents(engine::ComponentRegistry& registry);
