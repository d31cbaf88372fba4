#pragma once
// The one switch keeper for the whole run: mutes the music and every registered effect player by
// the two stored switches, and applies them again after every scene load.
//
// Each scene has its own music players, so "the music player" is every sound player of the "Music"
// output group; `musicSource` (if set) is one more. Switches of a scene loaded later are handed
// to the keeper by that scene's own keeper before it removes itself.

#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/widgets.h"

class Zemo_AudioManager : public engine::Component {
 public:
  static inline Zemo_AudioManager* instance = nullptr;

  engine::Ref<engine::Toggle> musicToggle, sfxToggle;
  engine::Ref<engine::AudioSource> musicSource;
  std::vector<engine::Ref<engine::AudioSource>> sfxSources;

  void Fields(engine::FieldVisitor& v) override {
    v.Field("musicToggle", musicToggle);
    v.Field("sfxToggle", sfxToggle);
    v.Field("musicSource", musicSource);
    v.MethodBool("ToggleMusic", [this](bool on) { ToggleMusic(on); });
    v.MethodBool("ToggleSFX", [this](bool on) { ToggleSFX(on); });
    v.Method("UpdateMusic", [this] { UpdateMusic(); });
    v.Method("UpdateSFX", [this] { UpdateSFX(); });
  }
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void ToggleMusic(bool on);
  void ToggleSFX(bool on);
  void UpdateMusic();
  void UpdateSFX();
  void RegisterSFXSource(engine::AudioSource* sfxSource);
  // Connects a scene's switches to this keeper and shows the current states on them.
  void Adopt(engine::Toggle* music, engine::Toggle* sfx);
  bool musicOn() const { return musicOn_; }
  bool sfxOn() const { return sfxOn_; }

 private:
  bool musicOn_ = true, sfxOn_ = true;
  int sceneListener_ = 0;
  bool primary_ = false;
};

// Registers the sound players of its part of a scene (its own object and the active objects
// below it) as effect players with the switch keeper.
class Zemo_SFXManager : public engine::Component {
 public:
  void Start() override;
};
