#include "engine/sdl/audio_device.h"

#include "engine/log.h"

namespace engine::sdl {

std::unique_ptr<AudioDevice> AudioDevice::Open(AudioMixer& mixer) {
  auto device = std::make_unique<AudioDevice>(Token{}, mixer);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warningf("no sound: %s; the game plays silent", SDL_GetError());
    return nullptr;
  }
  device->subsystem_ = true;
  SDL_AudioSpec want{};
  want.freq = AudioMixer::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = AudioMixer::kChannels;
  want.samples = 1024;  // about 21 ms: short enough for taps, long enough not to starve
  want.callback = &AudioDevice::Callback;
  want.userdata = device.get();
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware wants, the mixer always sees this.
  device->id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device->id_ == 0) {
    Log::Warningf("no sound: cannot open a sound device (%s); the game plays silent", SDL_GetError());
    return nullptr;  // the destructor releases the subsystem
  }
  mixer.headless = false;
  SDL_PauseAudioDevice(device->id_, 0);
  return device;
}

void SDLCALL AudioDevice::Callback(void* self, Uint8* stream, int bytes) {
  auto* device = static_cast<AudioDevice*>(self);
  const int frames = bytes / static_cast<int>(sizeof(float) * AudioMixer::kChannels);
  device->mixer_.Render(reinterpret_cast<float*>(stream), frames);
  device->frames_ += static_cast<uint64_t>(frames);
}

void AudioDevice::Shut() {
  // Closing waits for a running callback to return.
  if (id_ != 0) SDL_CloseAudioDevice(id_);
  id_ = 0;
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystem_ = false;
}

void AudioDevice::Close() {
  bool wasOpen = id_ != 0;
  Shut();
  if (wasOpen) mixer_.headless = true;
}

void AudioDevice::LeaveForExit() {
  if (id_ == 0) return;
  // Pausing takes the device's lock: a callback under way finishes first, and a paused device
  // only plays silence.
  SDL_PauseAudioDevice(id_, 1);
  id_ = 0;
  subsystem_ = false;  // the open device still needs it
  mixer_.headless = true;
}

AudioDevice::~AudioDevice() { Shut(); }

}  // namespace engine::sdl
