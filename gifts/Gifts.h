#pragma once
// The gifts phone: a keypad on which the player dials a code; a code beginning with "*" asks the
// studio's gift service for the gifts of that code, which are shown one by one and announced
// through a class-wide event as they are collected.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/gameobject.h"
#include "engine/registry.h"
#include "engine/store/store.h"
#include "engine/widgets.h"
#include "gifts/GiftProtocol.h"

namespace Pellor {

class GiftsWindow;

struct RewardCategory {
  int categoryIndex = 0;
  engine::ImageAsset icon;
  std::string textFormat;  // "{0}" stands for the item number
  void Fields(engine::FieldVisitor& v) {
    v.Field("categoryIndex", categoryIndex);
    v.Field("icon", icon);
    v.Field("textFormat", textFormat);
  }
};

class GiftSection : public engine::Component {
 public:
  engine::Event<int, int> OnCollected;
  engine::Ref<engine::GameObject> myObject;
  engine::Ref<engine::Image> frameImage, itemImage;
  engine::Ref<engine::RtlText> itemNameText, reasonText;
  int lineLength = 0;
  std::string reason;
  int catID = 0, itemID = 0;

  void Fields(engine::FieldVisitor& v) override;
  void Activate(const GiftStruct& g) { Activate(g.CategoryID, g.ItemID, g.Reason); }
  void Activate(int catID, int itemID, const std::string& reason);
  void CollectButton_Click();
  void Deactivate();
};

class GiftsWindow : public engine::Component {
 public:
  engine::Ref<engine::GameObject> myObject, downloadingObject, errorSectionObject, noGiftsObject, closeButtonObject;
  engine::Ref<GiftSection> giftSection;
  engine::Ref<engine::RtlText> errorText;
  bool validRequest = false;
  std::string code;
  int currentGiftIndex = 0;
  std::optional<GiftList> gifts;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void Activate(const std::string& code);
  void RetryButton_Click() { Activate(code); }
  void CloseButton_Click() { Deactivate(); }
  void Deactivate();
  static std::string GetErrorText(const std::string& errorText);
  // Sends `code` to the gift service; on a whole gift answer the gift list is replaced by its gifts
  // and successMethod runs. On a transport failure, or an answer that is not a whole gift answer,
  // the list is dropped (nothing of it can be collected again) and failMethod gets the error text.
  void GetGifts(const std::string& code, std::function<void()> successMethod,
                std::function<void(const std::string&)> failMethod);

 private:
  void GiftsDownloaded();
  void DownloadGiftsFailed(const std::string& error);
  void AnswerNotUnderstood(const GiftAnswer& answer);
  void ShowGift(size_t index);
  int request_ = 0;
  int pendingRequest_ = 0;  // the HTTP request in flight, 0 when none
};

// The form fields of a request for the gifts of `code`: "email" holds the code as typed, "device"
// this save's device id (made the first time the phone asks; a service that does not know the
// field ignores it).
std::vector<std::pair<std::string, std::string>> GiftRequestFields(const std::string& code, engine::Store& store);
// This save's device id: 32 lower-case hex digits from the system's entropy, made and committed
// the first time it is asked for.
std::string DeviceId(engine::Store& store);
// The text a failed answer leaves in the log for an answer that is not a whole gift answer.
std::string AnswerErrorText(const GiftAnswer& answer);

class Phone : public engine::Component {
 public:
  static constexpr size_t kScreenLength = 20;
  engine::Ref<engine::GameObject> myObject;
  // The screen shows the code in Persian digits; the code itself (what Screen() gives and the
  // service is sent) stays as typed, in ASCII.
  engine::Ref<engine::Text> screenText;
  // A line under the screen: what a number without "*" is told.
  engine::Ref<engine::RtlText> hintText;
  std::string notGiftCodeHint;
  engine::Ref<engine::AudioSource> dialButtonSoundEffect;
  engine::Ref<GiftsWindow> giftsWindow;
  engine::Event<std::string> OnDial;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override { SetScreen(""); }
  void Activate();
  void Deactivate();
  void KeypadButton_Click(const std::string& character);
  void BackSpaceButton_Click();
  void ResetButton_Click();
  void DialButton_Click();
  std::string Screen() const { return code_; }

 private:
  void SetScreen(std::string text);
  void SetHint(const std::string& text);
  std::string code_;
  void PlaySound(const std::string& character);
  void PlayTone();
};

class FetchGifts : public engine::Component {
 public:
  static inline FetchGifts* Instance = nullptr;
  // The service's address given on the command line (--gift-service); when set, it stands for
  // the scene's webserviceUrl.
  static inline std::string ServiceOverride;
  // Raised once for every collected gift: (categoryIndex, item). Handlers stay until removed.
  static engine::Event<int, int>& OnCollected();

  std::string webserviceUrl;
  std::vector<RewardCategory> categories;
  std::string noInternetErrorMessage, serverNotAvailableErrorMessage, generalErrorMessage;
  engine::Ref<Phone> phone;
  bool initialized = false;

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
  void Start() override { Initialize(); }
  void Activate();

 private:
  void Initialize();
};

void RegisterGiftComponents(engine::ComponentRegistry& registry);

}  // namespace Pellor
