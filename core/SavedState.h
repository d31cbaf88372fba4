#pragma once
// Every key the game keeps in the saved store, in one table, with the encodings that go with
// them: flags are integers (1 is true, anything else false), moments are time texts in the
// one form of engine/clock.h, the apprentice type is its member's name.

#include <optional>
#include <string>
#include <string_view>

#include "engine/clock.h"
#include "engine/store/store.h"

namespace SavedState {

enum class KeyType { Integer, Flag, Float, TimeText, Name };

struct KeyInfo {
  const char* key;
  KeyType type;
  const char* meaning;
};

// The keys. The shop tutorial flag is the active scene's name followed by kTutorialSuffix.
inline constexpr const char* kCoins = "Coins";
inline constexpr const char* kIsFirstTime = "IsFirstTime";
inline constexpr const char* kCurrentQuestIndex = "CurrentQuestIndex";
inline constexpr const char* kIsEpisodeOneCompleted = "isEpisodeOneCompleted";
inline constexpr const char* kIsGameEnded = "isGameEnded";
inline constexpr const char* kCurrentIndex = "CurrentIndex";
inline constexpr const char* kFirstDialogue = "FirstDialogue";
inline constexpr const char* kPaidQuestIndex = "PaidQuestIndex";
inline constexpr const char* kLastExitTime = "LastExitTime";
inline constexpr const char* kShagerdType = "ShagerdType";
inline constexpr const char* kCollectedCoins = "CollectedCoins";
inline constexpr const char* kLastQuit = "LastQuit";
inline constexpr const char* kPurchaseType = "PurchaseType";
inline constexpr const char* kGameplayCoins = "GameplayCoins";
inline constexpr const char* kShiftPaid = "ShiftPaid";
inline constexpr const char* kOrdersCarried = "OrdersCarried";
inline constexpr const char* kTutorialSuffix = "_TutorialShown";
inline constexpr const char* kMusicVolume = "MusicVolume";
inline constexpr const char* kSFXVolume = "SFXVolume";
inline constexpr const char* kMusicEnabled = "MusicEnabled";
inline constexpr const char* kSFXEnabled = "SFXEnabled";
inline constexpr const char* kAutoAdvance = "AutoAdvance";
inline constexpr const char* kLargeText = "LargeText";
inline constexpr const char* kDeviceId = "DeviceId";

inline constexpr KeyInfo kKeys[] = {
    {kCoins, KeyType::Integer, "the player's coin balance"},
    {kIsFirstTime, KeyType::Flag, "1 once the starting 1000 coins have been granted"},
    {kCurrentQuestIndex, KeyType::Integer, "index of the current quest; the number of quests once the story is over"},
    {kIsEpisodeOneCompleted, KeyType::Flag, "the first episode is finished"},
    {kIsGameEnded, KeyType::Flag, "the story is over"},
    {kCurrentIndex, KeyType::Integer, "index of the active dialogue trigger in the town"},
    {kFirstDialogue, KeyType::Flag, "the opening dialogue has been started"},
    {kPaidQuestIndex, KeyType::Integer, "index of the quest last paid for (missing: none); it is not charged again"},
    {kLastExitTime, KeyType::TimeText, "reference moment of the apprentice's idle income"},
    {kShagerdType, KeyType::Name, "the apprentice: None, Normal or VIP"},
    {kCollectedCoins, KeyType::Integer, "apprentice coins not yet handed over when saved"},
    {kLastQuit, KeyType::TimeText, "reference moment of the older apprentice record"},
    {kPurchaseType, KeyType::Integer, "purchase tier of the older apprentice record (0, 1, 2)"},
    {kGameplayCoins, KeyType::Integer, "coins earned in the current grocery shift, committed at every served order"},
    {kShiftPaid, KeyType::Flag, "0 while the shift's count is owed to the wallet, 1 once paid (missing: nothing owed)"},
    {kOrdersCarried, KeyType::Integer, "street delivery orders in hand (the shown order circles), 0 to their count"},
    {kTutorialSuffix, KeyType::Flag, "(scene name +) the shop tutorial has been seen; true when not 0"},
    {kMusicVolume, KeyType::Float, "music volume as a linear slider value (default 1)"},
    {kSFXVolume, KeyType::Float, "effects and voice volume as a linear slider value (default 1)"},
    {kMusicEnabled, KeyType::Flag, "music on (default true)"},
    {kSFXEnabled, KeyType::Flag, "sound effects on (default true)"},
    {kAutoAdvance, KeyType::Flag, "dialogue lines move on by themselves after their voice (default false)"},
    {kLargeText, KeyType::Flag, "large text in the dialogue box and the panels (default false: normal)"},
    {kDeviceId, KeyType::Name, "this save's random device id (32 hex digits), sent with gift codes; made at the first request"},
};

// Flags: written as 1 or 0, read as true only when the value is exactly 1.
inline bool ReadFlag(const engine::Store& store, std::string_view key, bool fallback = false) {
  if (!store.HasKey(key)) return fallback;
  return store.GetInt(key) == 1;
}
inline void WriteFlag(engine::Store& store, std::string_view key, bool value) { store.SetInt(key, value ? 1 : 0); }
// The shop tutorial flag alone is true whenever it is not 0.
inline bool ReadTutorialFlag(const engine::Store& store, std::string_view sceneName) {
  return store.GetInt(std::string(sceneName) + kTutorialSuffix) != 0;
}
inline void WriteTutorialFlag(engine::Store& store, std::string_view sceneName) {
  store.SetInt(std::string(sceneName) + kTutorialSuffix, 1);
}

// Moments: the empty text (or a missing key) is no moment; a text that does not parse is none too.
inline std::optional<engine::DateTime> ReadTime(const engine::Store& store, std::string_view key) {
  return engine::ParseTimeText(store.GetString(key));
}
inline void WriteTime(engine::Store& store, std::string_view key, const engine::DateTime& moment) {
  store.SetString(key, engine::FormatTimeText(moment));
}

}  // namespace SavedState
