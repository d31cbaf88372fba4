/*
 * The first keeper to wake stays alive across scenes and owns the two switch states; a later one
 * hands over its toggles and destroys its own object. A change goes from a toggle to the state,
 * the store and then the mute of the players concerned. Music players are searched for at each
 * update, while effect players have to be registered.
 */
#include "core/Zemo_AudioManager.h"

#include <algorithm>

#include "core/SavedState.h"
#include "engine/world.h"

void Zemo_AudioManager::Awake() {
  if (instance && instance != this) {
    // The keeper of an earlier scene stays in charge; this scene's switches go to it.
    instance->Adopt(musicToggle.get(), sfxToggle.get());
    world().Destroy(gameObject());
    return;
  }
  instance = this;
  primary_ = true;
  world().KeepAlive(gameObject());
}

void Zemo_AudioManager::Start() {
  // Only the keeper in charge reads the store and listens for scene loads.
  if (!primary_) return;
  musicOn_ = SavedState::ReadFlag(world().store, SavedState::kMusicEnabled, true);
  sfxOn_ = SavedState::ReadFlag(world().store, SavedState::kSFXEnabled, true);
  Adopt(musicToggle.get(), sfxToggle.get());
  UpdateMusic();
  UpdateSFX();
  sceneListener_ = world().AddSceneLoadedListener([this](const engine::SceneInfo&, engine::LoadMode) {
    UpdateMusic();
    UpdateSFX();
  });
}

void Zemo_AudioManager::OnDestroy() {
  if (sceneListener_) world().RemoveSceneLoadedListener(sceneListener_);
  // A later scene's keeper is destroyed while another is in charge, and must not clear that one's
  // pointer.
  if (instance == this) instance = nullptr;
}

void Zemo_AudioManager::Adopt(engine::Toggle* music, engine::Toggle* sfx) {
  if (music) {
    musicToggle = music;
    // The state is put on the toggle before the listener is added, so showing it does not count as
    // a change.
    music->isOn = musicOn_;
    music->onValueChanged.AddListener([this](bool on) { ToggleMusic(on); });
  }
  if (sfx) {
    sfxToggle = sfx;
    sfx->isOn = sfxOn_;
    sfx->onValueChanged.AddListener([this](bool on) { ToggleSFX(on); });
  }
}

void Zemo_AudioManager::ToggleMusic(bool on) {
  musicOn_ = on;
  SavedState::WriteFlag(world().store, SavedState::kMusicEnabled, on);
  UpdateMusic();
}

void Zemo_AudioManager::ToggleSFX(bool on) {
  sfxOn_ = on;
  SavedState::WriteFlag(world().store, SavedState::kSFXEnabled, on);
  UpdateSFX();
}

void Zemo_AudioManager::UpdateMusic() {
  for (auto* s : world().FindAll<engine::AudioSource>())
    if (s->output == "Music") s->SetMute(!musicOn_);
  if (auto* s = musicSource.get()) s->SetMute(!musicOn_);
}

void Zemo_AudioManager::UpdateSFX() {
  // Players destroyed with their scene are dropped and never touched again.
  std::erase_if(sfxSources, [](const engine::Ref<engine::AudioSource>& s) { return !s; });
  // The null references were erased just above, so each one left can be used directly.
  for (auto& s : sfxSources) s->SetMute(!sfxOn_);
}

void Zemo_AudioManager::RegisterSFXSource(engine::AudioSource* sfxSource) {
  if (!sfxSource) return;
  bool known = std::any_of(sfxSources.begin(), sfxSources.end(), [&](const auto& s) { return s.get() == sfxSource; });
  if (!known) sfxSources.emplace_back(sfxSource);
  // Runs for a known player too; a new one gets the current mute at once.
  UpdateSFX();
}

void Zemo_SFXManager::Start() {
  auto* keeper = Zemo_AudioManager::instance;
  if (!keeper) return;
  std::vector<engine::GameObject*> stack{gameObject()};
  while (!stack.empty()) {
    engine::GameObject* o = stack.back();
    stack.pop_back();
    // An inactive object is skipped with everything below it, since its children are never pushed.
    if (!o->activeInHierarchy()) continue;
    for (auto* s : o->GetComponents<engine::AudioSource>()) keeper->RegisterSFXSource(s);
    for (auto* c : o->children()) stack.push_back(c);
  }
}
