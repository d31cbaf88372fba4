/*
 * Feeds linear volumes to the mixer as decibels, both at startup and on later changes.
 */
#include "core/AudioManager.h"

#include "engine/audio.h"
#include "engine/world.h"

void ApplyVolume(engine::World& world, const char* key, float volume, bool store) {
  world.audio.SetFloat(key, engine::LinearToDecibels(volume));
  if (store) world.store.SetFloat(key, volume);
}

void AudioManager::Awake() {
  Instance = this;
  world().KeepAlive(gameObject());
  LoadVolume();
}

void AudioManager::LoadVolume() {
  // Not stored back, as the value comes from the store; 1 is the fallback.
  ApplyVolume(world(), Music_Key, world().store.GetFloat(Music_Key, 1), false);
  ApplyVolume(world(), SFXAndDialogs_Key, world().store.GetFloat(SFXAndDialogs_Key, 1), false);
}
