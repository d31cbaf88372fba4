/*
 * Both components tie a music and an effects slider to stored volumes, with 1 as the default.
 * AudioManager_AI passes each volume to ApplyVolume, while VolumeSetting sets the mixer's
 * parameters itself and then writes the store. A slider that is not set is skipped.
 */
#include "core/VolumeSetting.h"

#include "core/AudioManager.h"
#include "core/SavedState.h"
#include "engine/world.h"

void AudioManager_AI::Start() {
  auto& store = world().store;
  if (auto* s = musicSlider.get()) s->value = store.GetFloat(AudioManager::Music_Key, 1);
  if (auto* s = sfxSlider.get()) s->value = store.GetFloat(AudioManager::SFXAndDialogs_Key, 1);
  // No listener is connected yet, so the starting volumes have to be applied by hand; the last
  // argument is false here and true for a later change by the player.
  if (auto* s = musicSlider.get()) ApplyVolume(world(), AudioManager::Music_Key, s->value, false);
  if (auto* s = sfxSlider.get()) ApplyVolume(world(), AudioManager::SFXAndDialogs_Key, s->value, false);
  if (auto* s = musicSlider.get()) s->onValueChanged.AddListener([this](float v) { SetMusicVolume(v); });
  if (auto* s = sfxSlider.get()) s->onValueChanged.AddListener([this](float v) { SetSFXVolume(v); });
}

void AudioManager_AI::SetMusicVolume(float volume) { ApplyVolume(world(), AudioManager::Music_Key, volume, true); }
void AudioManager_AI::SetSFXVolume(float volume) {
  ApplyVolume(world(), AudioManager::SFXAndDialogs_Key, volume, true);
}

void VolumeSetting::Awake() {
  if (auto* s = musicSlider.get()) s->onValueChanged.AddListener([this](float v) { SetMusicVolume(v); });
  if (auto* s = sfxAndDialogsSlider.get()) s->onValueChanged.AddListener([this](float v) { SetSFXVolume(v); });
}

void VolumeSetting::Start() {
  auto& store = world().store;
  if (auto* s = musicSlider.get()) s->SetValue(store.GetFloat(SavedState::kMusicVolume, 1));
  if (auto* s = sfxAndDialogsSlider.get()) s->SetValue(store.GetFloat(SavedState::kSFXVolume, 1));
}

// The slider's current value is what is stored (it is the value just set).
void VolumeSetting::SetMusicVolume(float value) {
  // The slider is linear and the mixer takes decibels, so a full slider of 1 becomes 0 dB.
  world().audio.SetFloat(Mixer_Music, engine::LinearToDecibels(value));
  // Without a slider the mixer still changes, but nothing is stored.
  if (auto* s = musicSlider.get()) world().store.SetFloat(SavedState::kMusicVolume, s->value);
}

void VolumeSetting::SetSFXVolume(float value) {
  world().audio.SetFloat(Mixer_SFXAndDialogs, engine::LinearToDecibels(value));
  if (auto* s = sfxAndDialogsSlider.get()) world().store.SetFloat(SavedState::kSFXVolume, s->value);
}
