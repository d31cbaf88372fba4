/*
 * Runs the gift phone from keypad to collected gift. Phone collects the typed code and hands one
 * that begins with "*" to GiftsWindow, which posts it to the service and parses the reply.
 * GiftSection then shows one gift at a time, and its OnCollected event both moves the window to
 * the next gift and, through FetchGifts, reaches the class-wide event. FetchGifts::Instance
 * supplies the address, category texts and error messages to the others. Request numbers and
 * validRequest keep a late reply from touching a window that has moved on.
 */
#include "gifts/Gifts.h"

#include <cstdio>
#include <random>

#include "core/SavedState.h"
#include "core/StartOrder.h"
#include "engine/log.h"
#include "engine/world.h"
#include "text/Numbers.h"

namespace Pellor {

// ---- the request -------------------------------------------------------------------------------

std::string DeviceId(engine::Store& store) {
  std::string id = store.GetString(SavedState::kDeviceId);
  // A stored id is used only if it is exactly 32 lower-case hex digits; a missing or malformed one
  // is replaced.
  if (id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos) return id;
  std::random_device entropy;
  id.clear();
  for (int i = 0; i < 4; ++i) {
    char part[9];
    // Each draw gives eight digits, padded with zeros (0x1f becomes "0000001f"), so four draws
    // make exactly 32 and pass the check above next time. The ninth char of part is for the
    // closing NUL.
    std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(entropy()));
    id += part;
  }
  store.SetString(SavedState::kDeviceId, id);
  // Saved at once, so that later requests from this save carry the same id.
  store.Save();
  return id;
}

std::vector<std::pair<std::string, std::string>> GiftRequestFields(const std::string& code, engine::Store& store) {
  return {{"email", code}, {"device", DeviceId(store)}};
}

// Meant for answers whose kind is not Gifts: everything but Broken gets the second text.
std::string AnswerErrorText(const GiftAnswer& answer) {
  return answer.kind == AnswerKind::Broken ? "the answer is a broken gift answer: " + answer.fault
                                           : "the answer is not a gift answer (its first line is not \"done\")";
}

// ---- the gift on show ------------------------------------------------------------------------

void GiftSection::Fields(engine::FieldVisitor& v) {
  v.Field("myObject", myObject);
  v.Field("frameImage", frameImage);
  v.Field("itemImage", itemImage);
  v.Field("itemNameText", itemNameText);
  v.Field("reasonText", reasonText);
  v.Field("lineLength", lineLength);
  v.Method("CollectButton_Click", [this] { CollectButton_Click(); });
}

void GiftSection::Activate(int cat, int item, const std::string& why) {
  catID = cat;
  itemID = item;
  reason = why;
  // Without a FetchGifts, or with a category missing from its list, the icon and name keep what
  // they showed before.
  if (auto* fetch = FetchGifts::Instance)
    for (const auto& c : fetch->categories)
      if (c.categoryIndex == cat) {
        if (auto* image = itemImage.get()) image->image = c.icon;
        std::string name = c.textFormat;
        // Only the first "{0}" is replaced; a format without one is shown as it stands.
        if (auto at = name.find("{0}"); at != std::string::npos) name.replace(at, 3, PersianNumber(item));
        if (auto* t = itemNameText.get()) t->text = name;
        break;
      }
  // The reason is drawn by a right-to-left widget, which lays Persian out itself; it is shown as
  // the service wrote it, cut to what its place in the window can hold.
  if (auto* t = reasonText.get()) t->text = ShownReason(reason);
  if (auto* o = myObject.get()) o->SetActive(true);
}

void GiftSection::CollectButton_Click() {
  // Hidden before the event is raised, because a listener in GiftsWindow may show the next gift in
  // this same section. The other order would hide that next gift.
  if (auto* o = myObject.get()) o->SetActive(false);
  OnCollected.Invoke(catID, itemID);
}

void GiftSection::Deactivate() {
  if (auto* o = myObject.get()) o->SetActive(false);
}

// ---- the gifts window --------------------------------------------------------------------------

void GiftsWindow::Fields(engine::FieldVisitor& v) {
  v.Field("myObject", myObject);
  v.Field("downloadingObject", downloadingObject);
  v.Field("errorSectionObject", errorSectionObject);
  v.Field("noGiftsObject", noGiftsObject);
  v.Field("closeButtonObject", closeButtonObject);
  v.Field("giftSection", giftSection);
  v.Field("errorText", errorText);
  v.Method("RetryButton_Click", [this] { RetryButton_Click(); });
  v.Method("CloseButton_Click", [this] { CloseButton_Click(); });
}

namespace {
// A reference that leads to no object is passed over, so a scene may leave parts of the window
// out.
void Show(const engine::Ref<engine::GameObject>& o, bool shown) {
  if (auto* g = o.get()) g->SetActive(shown);
}
}  // namespace

void GiftsWindow::Start() {
  if (auto* s = giftSection.get())
    s->OnCollected.AddListener([this](int, int) {
      // A collected gift is spent: its entry can never be shown (and collected) again.
      if (gifts && currentGiftIndex >= 0 && currentGiftIndex < static_cast<int>(gifts->size()))
        (*gifts)[static_cast<size_t>(currentGiftIndex)].isFull = false;
      ++currentGiftIndex;
      // With two gifts the index goes from 0 to 1 and the second is shown; at 2 the slot is empty
      // and the window closes. After a full list of ten the index is 10, and the size test stops
      // the read past the end.
      if (gifts && currentGiftIndex < static_cast<int>(gifts->size()) &&
          (*gifts)[static_cast<size_t>(currentGiftIndex)].isFull) {
        ShowGift(static_cast<size_t>(currentGiftIndex));
      } else {
        gifts.reset();
        Deactivate();
      }
    });
}

void GiftsWindow::Activate(const std::string& dialled) {
  Show(myObject, true);
  code = dialled;
  Show(errorSectionObject, false);
  Show(noGiftsObject, false);
  if (auto* s = giftSection.get()) s->Deactivate();
  Show(downloadingObject, true);
  // The window can be closed while it waits too: a service that does not answer must not hold
  // the player in it.
  Show(closeButtonObject, true);
  validRequest = true;
  // A new request starts from no list: nothing of an earlier answer can be shown again.
  gifts.reset();
  // Each request gets its own number, which the reply handler carries along. If request 1 is
  // answered after request 2 was made, the numbers differ and the reply is dropped.
  int request = ++request_;
  auto* fetch = FetchGifts::Instance;
  std::string url = fetch ? fetch->webserviceUrl : std::string();
  // The handler holds a Ref rather than a bare this, and tests it before use, since the window may
  // be gone when the reply comes.
  engine::Ref<GiftsWindow> self(this);
  if (pendingRequest_) world().http.Cancel(pendingRequest_);
  pendingRequest_ = world().http.PostForm(url, GiftRequestFields(dialled, world().store), [self, request](const engine::HttpResult& r) {
    auto* w = self.get();
    // Cleared only by the newest request. An older reply would otherwise wipe the id of the one
    // still in flight, and closing the window could no longer cancel it.
    if (w && request == w->request_) w->pendingRequest_ = 0;
    // A window closed (or asked again) since drops this answer.
    if (!w || request != w->request_) return;
    if (!r.ok) {
      w->DownloadGiftsFailed(r.error);
      return;
    }
    GiftAnswer answer = ReadGiftAnswer(r.body);
    if (answer.kind != AnswerKind::Gifts) {
      w->AnswerNotUnderstood(answer);
      return;
    }
    w->gifts = answer.gifts;
    w->GiftsDownloaded();
  });
}

// Also run when the last gift is collected and when the phone is opened. The gift list is not
// cleared here; the next Activate does that before it asks again.
void GiftsWindow::Deactivate() {
  validRequest = false;
  // Closing drops the request itself, not only its answer.
  if (pendingRequest_) world().http.Cancel(pendingRequest_);
  pendingRequest_ = 0;
  Show(myObject, false);
}

// The caller must have checked that gifts holds a list and that index lies within it.
void GiftsWindow::ShowGift(size_t index) {
  if (auto* s = giftSection.get()) s->Activate((*gifts)[index]);
}

void GiftsWindow::GiftsDownloaded() {
  if (!validRequest) return;
  Show(downloadingObject, false);
  currentGiftIndex = 0;
  // Gifts are packed from slot 0, so an empty first slot means there are none. An answer whose
  // gifts were all refused ends here too.
  if (gifts && (*gifts)[0].isFull) {
    ShowGift(0);
  } else {
    engine::Log::Info("gift service: no gift for this code");
    Show(noGiftsObject, true);
  }
  Show(closeButtonObject, true);
}

void GiftsWindow::DownloadGiftsFailed(const std::string& error) {
  if (!validRequest) return;
  engine::Log::Warningf("gift service: %s", error.c_str());
  // The log gets the raw error, the player the scene's message for its kind.
  if (auto* t = errorText.get()) t->text = GetErrorText(error);
  Show(downloadingObject, false);
  Show(errorSectionObject, true);
  Show(closeButtonObject, true);
}

// The texts of AnswerErrorText contain none of the words ClassifyError looks for, so the player
// sees the general message here.
void GiftsWindow::AnswerNotUnderstood(const GiftAnswer& answer) {
  // Whatever answered (a Wi-Fi login page, a proxy, a service cut short), nothing of it is a gift:
  // no list is kept, and the player is told the answer went wrong and may try again.
  gifts.reset();
  DownloadGiftsFailed(AnswerErrorText(answer));
}

std::string GiftsWindow::GetErrorText(const std::string& error) {
  auto* fetch = FetchGifts::Instance;
  // With no FetchGifts there are no messages to choose from, and the raw text is returned.
  if (!fetch) return error;
  switch (ClassifyError(error)) {
    case GiftError::NoInternet:
      return fetch->noInternetErrorMessage;
    case GiftError::ServerNotAvailable:
      return fetch->serverNotAvailableErrorMessage;
    case GiftError::General:
      break;
  }
  return fetch->generalErrorMessage;
}

// ---- the phone -----------------------------------------------------------------------------------

void Phone::Fields(engine::FieldVisitor& v) {
  v.Field("myObject", myObject);
  v.Field("screenText", screenText);
  v.Field("hintText", hintText);
  v.Field("notGiftCodeHint", notGiftCodeHint);
  v.Field("dialButtonSoundEffect", dialButtonSoundEffect);
  v.Field("giftsWindow", giftsWindow);
  // Binds Key0 to Key9. The lambda copies the pointer, not the loop variable, and the string
  // literal it points to lives as long as the program.
  for (const char* key : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"})
    v.Method((std::string("Key") + key).c_str(), [this, key] { KeypadButton_Click(key); });
  v.Method("KeyStar", [this] { KeypadButton_Click("*"); });
  v.Method("KeyHash", [this] { KeypadButton_Click("#"); });
  v.Method("BackSpaceButton_Click", [this] { BackSpaceButton_Click(); });
  v.Method("ResetButton_Click", [this] { ResetButton_Click(); });
  v.Method("DialButton_Click", [this] { DialButton_Click(); });
  v.Method("CloseButton_Click", [this] { Deactivate(); });
}

// Each change of the code goes through here, which keeps code_ and the Persian digits on the
// screen in step. It also clears the hint, so a hint lasts until the next key that changes the
// code.
void Phone::SetScreen(std::string text) {
  code_ = std::move(text);
  if (auto* t = screenText.get()) t->text = PersianDigits(code_);
  SetHint("");
}

void Phone::SetHint(const std::string& text) {
  if (auto* t = hintText.get()) t->text = text;
}

void Phone::Activate() {
  // Closing the gifts window cancels a request still in flight, so its reply cannot open over a
  // fresh keypad.
  if (auto* w = giftsWindow.get()) w->Deactivate();
  SetScreen("");
  if (auto* o = myObject.get()) o->SetActive(true);
}

void Phone::Deactivate() {
  if (auto* o = myObject.get()) o->SetActive(false);
}

void Phone::PlayTone() {
  if (auto* s = dialButtonSoundEffect.get()) s->Play();
}

void Phone::PlaySound(const std::string& character) {
  if (auto* s = dialButtonSoundEffect.get()) {
    float pitch = 0.85f;
    // The pitch rises with the digit, from 0.85 for "0" to 0.985 for "9"; "*" and "#" stay at
    // 0.85. PlayTone alone, as used by backspace, reset and dial, sets no pitch.
    if (character.size() == 1 && character[0] >= '0' && character[0] <= '9') pitch += 0.015f * (character[0] - '0');
    s->SetPitch(pitch);
  }
  PlayTone();
}

void Phone::KeypadButton_Click(const std::string& character) {
  std::string screen = Screen();
  // The twentieth key is still taken, at a size of 19; further keys change nothing and make no
  // sound.
  if (screen.size() >= kScreenLength) {
    engine::Log::Info("screen is full");
    return;
  }
  SetScreen(screen + character);
  PlaySound(character);
}

void Phone::BackSpaceButton_Click() {
  std::string screen = Screen();
  if (screen.empty()) return;
  screen.pop_back();  // the keys type one byte each
  SetScreen(screen);
  PlayTone();
}

void Phone::ResetButton_Click() {
  SetScreen("");
  PlayTone();
}

void Phone::DialButton_Click() {
  std::string screen = Screen();
  // Only the first character decides: "*12" goes to the gifts window, "12*" gets the hint and
  // raises OnDial. A gift code does not raise OnDial.
  if (!screen.empty() && screen[0] == '*') {
    if (auto* w = giftsWindow.get()) w->Activate(screen);
    return;
  }
  // Only gift codes are dialled here: the player is told how one begins.
  SetHint(notGiftCodeHint);
  PlayTone();
  OnDial.Invoke(screen);
}

// ---- the owner --------------------------------------------------------------------------------------

engine::Event<int, int>& FetchGifts::OnCollected() {
  // Made on first use and shared by all FetchGifts, so handlers can be added before one exists and
  // outlast its destruction.
  static engine::Event<int, int> event;
  return event;
}

void FetchGifts::Fields(engine::FieldVisitor& v) {
  v.Field("webserviceUrl", webserviceUrl);
  v.Field("categories", categories);
  v.Field("noInternetErrorMessage", noInternetErrorMessage);
  v.Field("serverNotAvailableErrorMessage", serverNotAvailableErrorMessage);
  v.Field("generalErrorMessage", generalErrorMessage);
  v.Field("phone", phone);
  v.Method("Activate", [this] { Activate(); });
}

void FetchGifts::Awake() {
  Instance = this;
  // Replaced here, before the window reads the address for a request.
  if (!ServiceOverride.empty()) webserviceUrl = ServiceOverride;
  if (auto* p = phone.get()) p->Deactivate();
}

// Called from Start and from every Activate. The flag keeps the listener from being added twice,
// which would announce each gift twice. If the phone, window or section is not there yet, the flag
// stays false and the next call tries again.
void FetchGifts::Initialize() {
  if (initialized) return;
  auto* p = phone.get();
  auto* section = p && p->giftsWindow && p->giftsWindow->giftSection ? p->giftsWindow->giftSection.get() : nullptr;
  if (!section) return;
  section->OnCollected.AddListener([](int category, int item) {
    engine::Log::Infof("gift collected: category %d, item %d", category, item);
    OnCollected().Invoke(category, item);
  });
  initialized = true;
}

void FetchGifts::Activate() {
  // Run first so that collected gifts are passed on even if the phone is opened before Start.
  Initialize();
  if (auto* p = phone.get()) p->Activate();
}

void RegisterGiftComponents(engine::ComponentRegistry& r) {
  r.Add<FetchGifts>("Pellor.FetchGifts", StartOrder::kDefault);
  r.Add<GiftsWindow>("Pellor.GiftsWindow", StartOrder::kDefault);
  r.Add<GiftSection>("Pellor.GiftSection", StartOrder::kDefault);
  r.Add<Phone>("Pellor.Phone", StartOrder::kDefault);
}

}  // namespace Pellor
