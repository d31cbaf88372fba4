#pragma once
// Two sliders that show and change the stored music and effects volumes. AudioManager_AI sets the
// sliders first and connects them after; VolumeSetting connects first, so a stored value that
// differs from the slider's starting position passes once through its setter.

#include "engine/component.h"
#include "engine/widgets.h"

class AudioManager_AI : public engine::Component {
 public:
  engine::Ref<engine::Slider> musicSlider, sfxSlider;
  void Fields(engine::FieldVisitor& v) override {
    v.Field("musicSlider", musicSlider);
    v.Field("sfxSlider", sfxSlider);
    v.MethodFloat("SetMusicVolume", [this](float f) { SetMusicVolume(f); });
    v.MethodFloat("SetSFXVolume", [this](float f) { SetSFXVolume(f); });
  }
  void Start() override;
  void SetMusicVolume(float volume);
  void SetSFXVolume(float volume);
};

class VolumeSetting : public engine::Component {
 public:
  // The mixer's exposed parameters; the volumes are stored under their own keys.
  static constexpr const char* Mixer_Music = "MusicVolume";
  static constexpr const char* Mixer_SFXAndDialogs = "SFXVolume";
  engine::Ref<engine::Slider> musicSlider, sfxAndDialogsSlider;
  void Fields(engine::FieldVisitor& v) override {
    v.Field("musicSlider", musicSlider);
    v.Field("sfxAndDialogsSlider", sfxAndDialogsSlider);
    v.MethodFloat("SetMusicVolume", [this](float f) { SetMusicVolume(f); });
    v.MethodFloat("SetSFXVolume", [this](float f) { SetSFXVolume(f); });
  }
  void Awake() override;
  void Start() override;
  void SetMusicVolume(float value);
  void SetSFXVolume(float value);
};
