#pragma once
// Applies the stored volumes to the mixer when created, and lives on across scenes. Volumes are
// stored as linear slider values (1 full, 0 silent) and applied as decibels.

#include "core/SavedState.h"
#include "engine/component.h"

class AudioManager : public engine::Component {
 public:
  static inline AudioManager* Instance = nullptr;
  // The stored volumes' keys, which are also the names of the mixer parameters they drive.
  static constexpr const char* Music_Key = SavedState::kMusicVolume;
  static constexpr const char* SFXAndDialogs_Key = SavedState::kSFXVolume;

  void Awake() override;
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
  void LoadVolume();
};

// Sets a mixer parameter from a linear volume and stores the volume under the same name.
void ApplyVolume(engine::World& world, const char* key, float volume, bool store);
