#pragma once
// The sound device: 48 kHz float stereo, whose callback (on SDL's audio thread) pulls the
// game's mixer. While it is open the mixer is not headless, so the frame loop leaves the
// playback positions to the device.

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/audio.h"

namespace engine::sdl {

class AudioDevice {
 public:
  // Opens the default output for `mixer`. When there is no sound driver or device, logs one
  // line and returns null; the mixer then stays headless and the game runs silent.
  static std::unique_ptr<AudioDevice> Open(AudioMixer& mixer);
  // Stops the callback and hands the mixer back to the frame loop.
  void Close();
  // At the process's exit: stops the callback (once this returns it neither runs nor runs again)
  // and leaves the device open for the end of the process to release. SDL2's close keeps the
  // device's thread asleep for two buffers' length (42 ms here) so the last one can play out;
  // an exit has nothing left to wait for. The mixer is handed back to the frame loop.
  void LeaveForExit();
  // Closes the device without touching the mixer (which may be gone by then).
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Stops and restarts the device's callback (the app in the background uses no sound thread).
  void SetPaused(bool paused) {
    if (id_ != 0) SDL_PauseAudioDevice(id_, paused ? 1 : 0);
  }
  // Frames the callback has rendered so far.
  uint64_t framesRendered() const { return frames_.load(); }
  bool open() const { return id_ != 0; }

 private:
  struct Token {
    explicit Token() = default;
  };

 public:
  AudioDevice(Token, AudioMixer& mixer) : mixer_(mixer) {}

 private:
  static void SDLCALL Callback(void* self, Uint8* stream, int bytes);
  void Shut();

  AudioMixer& mixer_;
  SDL_AudioDeviceID id_ = 0;
  bool subsystem_ = false;
  std::atomic<uint64_t> frames_{0};
};

}  // namespace engine::sdl
