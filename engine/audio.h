#pragma once
// Sound: clips (decoded PCM), sources that play them, and the mixer that sums the sources into
// the output. The mixer is ours: with a device, the device callback pulls Render(); without one
// (headless), the frame loop calls Advance() with the frame's real time, which moves playback
// positions exactly as Render() would, without mixing what nobody hears.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/component.h"

namespace engine {

// A sound, in one of two ways. Short sounds (effects, voices) are decoded once and kept as 16-bit
// samples; the mixer converts them to float as it mixes. Long ones (music) keep the file's
// encoded bytes and are decoded a chunk at a time as they play (ClipStream), so a track costs
// its compressed size rather than minutes of float samples.
class AudioClip {
 public:
  // Resident clips; float samples are kept as 16 bits (nearest step of 1/32768).
  AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);
  AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);
  // A streamed clip over a file's encoded bytes, of `frames` frames.
  static std::shared_ptr<AudioClip> Streamed(std::string name, std::shared_ptr<const std::string> encoded,
                                             int sampleRate, int channels, int64_t frames);
  // A clip whose file (`bytes`, read from `where`) is decoded later: by Decode(), which the front
  // end calls once a scene's first frame is on the screen, or when anything about it is first
  // asked on the main thread. Until then ready() is false and the mixer plays nothing of it. A
  // file that does not decode is logged, naming `where`, and becomes a silent clip.
  static std::shared_ptr<AudioClip> Deferred(std::string name, std::string where, std::string bytes);
  // Whether the clip is decoded (always, but for a deferred clip not decoded yet). Safe to ask
  // from the mixer's thread.
  bool ready() const { return ready_.load(std::memory_order_acquire); }
  // Decodes a deferred clip now; nothing for others or when done already.
  void Decode() const;
  const std::string& name() const { return name_; }
  int sampleRate() const { return Need().rate_; }
  int channels() const { return Need().channels_; }
  int64_t frames() const { return Need().frames_; }
  // Length in seconds.
  float length() const { return static_cast<float>(static_cast<double>(frames()) / sampleRate()); }
  bool streamed() const { return Need().encoded_ != nullptr; }
  // Sample of one channel at a fractional frame, linearly interpolated (resident clips; a
  // streamed clip reads through a ClipStream).
  float SampleAt(double frame, int channel) const;
  const std::vector<int16_t>& samples() const { return Need().samples_; }
  const std::shared_ptr<const std::string>& encoded() const { return Need().encoded_; }
  // Bytes held: samples, or the encoded file (a deferred clip not decoded yet: its file).
  size_t bytes() const {
    if (!ready()) return pending_.size();
    return encoded_ ? encoded_->size() : samples_.size() * sizeof(int16_t);
  }

 private:
  const AudioClip& Need() const {
    if (!ready()) Decode();
    return *this;
  }
  std::string name_;
  // Set once: at construction, or by the one Decode() of a deferred clip.
  mutable int rate_;
  mutable int channels_;
  mutable int64_t frames_;
  mutable std::vector<int16_t> samples_;  // interleaved
  mutable std::shared_ptr<const std::string> encoded_;
  // A deferred clip's file and where it was read, until it is decoded.
  mutable std::string pending_, where_;
  mutable std::once_flag decoded_;
  mutable std::atomic<bool> ready_{true};
};

// Clips at least this long are streamed rather than decoded whole.
inline constexpr double kStreamedClipSeconds = 10.0;

// Decodes a WAV or OGG file's bytes with libsndfile: a short sound whole to 16 bits, a long one
// (kStreamedClipSeconds or more) as a streamed clip over the bytes. On failure returns null and
// sets `error`.
std::shared_ptr<AudioClip> LoadAudioClip(const std::string& name, const std::string& bytes, std::string* error);

// The whole sound decoded to interleaved float samples, as libsndfile gives them; empty with
// `error` set on failure.
struct DecodedAudio {
  int sampleRate = 0;
  int channels = 0;
  std::vector<float> samples;
};
DecodedAudio DecodeAudio(const std::string& bytes, std::string* error);

// Reads a streamed clip in order as it plays: a window of decoded frames moves along with the
// position; going back to the start (a loop) decodes from the start again. Samples are those of
// the whole decoded track. One stream per playing voice; not shared between threads.
class ClipStream {
 public:
  explicit ClipStream(std::shared_ptr<const AudioClip> clip);
  ~ClipStream();
  ClipStream(const ClipStream&) = delete;
  ClipStream& operator=(const ClipStream&) = delete;
  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  // As AudioClip::SampleAt; silence where the file cannot be decoded.
  float SampleAt(double frame, int channel);
  static constexpr int64_t kChunkFrames = 4096;

 private:
  // Makes the window hold frame `i` and the one after it (when there is one).
  bool Cover(int64_t i);
  bool Restart();
  std::shared_ptr<const AudioClip> clip_;
  struct Decoder;
  std::unique_ptr<Decoder> decoder_;
  std::vector<float> window_;  // interleaved, frames [start_, start_ + count_)
  int64_t start_ = 0, count_ = 0;
  int64_t decoderAt_ = 0;  // the next frame the decoder gives
  bool failed_ = false;
};

// Whether the bytes open as a WAV or OGG sound (the header is read, nothing is decoded).
bool AudioBytesReadable(const std::string& bytes, std::string* error);

// Decibels to a linear gain; minus infinity (or anything at or below -144 dB) is silence.
float DecibelsToGain(float db);
// A linear slider value (0..1) to decibels, with 0 giving minus infinity.
float LinearToDecibels(float linear);

class AudioMixer {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr int kChannels = 2;

  AudioMixer();

  // Exposed parameters: "MusicVolume" drives the "Music" group, "SFXVolume" the "SFX" group.
  bool SetFloat(const std::string& parameter, float decibels);
  bool GetFloat(const std::string& parameter, float& decibels) const;

  // Voices are what sources play through; ids are never reused.
  struct VoiceState {
    std::shared_ptr<const AudioClip> clip;
    // The decoder of a streamed clip, made when it first plays and kept while the clip is set.
    std::shared_ptr<ClipStream> stream;
    double position = 0;  // in frames of the clip
    bool playing = false;
    bool paused = false;
    bool loop = false;
    bool mute = false;
    float pitch = 1;
    float volume = 1;
    std::string group;
  };
  int CreateVoice();
  void DestroyVoice(int id);
  // Reads or changes a voice under the mixer's lock.
  template <class F>
  auto WithVoice(int id, F&& f) {
    std::lock_guard lock(mutex_);
    return f(voices_[id]);
  }

  // Mixes `frames` stereo frames at kSampleRate into `out` (interleaved, overwritten) and moves
  // every playing voice on. Safe to call from the device's thread.
  void Render(float* out, int frames);
  // Moves every voice on by `seconds` without output (headless runs): positions move exactly as
  // Render moves them, but nothing is summed, as nobody hears it.
  void Advance(double seconds);
  // While false, Render is called by a device; the frame loop advances only when true.
  bool headless = true;
  // While the app is in the background: silence, and every voice keeps its place.
  void SetSuspended(bool suspended) { suspended_ = suspended; }
  bool suspended() const { return suspended_; }
  // Advance mixes the samples too, as a device would (to check that it changes nothing).
  bool mixWhenHeadless = false;

  // While on (a front end with a sound device), a scene's sounds are read when it loads but
  // decoded after its first frame is shown (DecodeDeferred), so that the frame does not wait for
  // them; a sound played before then starts once decoded.
  bool deferDecoding = false;
  void NoteDeferred(std::shared_ptr<const AudioClip> clip);
  // Decodes the sounds noted (main thread); returns how many there were.
  size_t DecodeDeferred();
  bool HasDeferred() const { return !deferred_.empty(); }

 private:
  float GroupGainLocked(const std::string& group) const;
  mutable std::mutex mutex_;
  std::map<int, VoiceState> voices_;
  std::map<std::string, float> parameters_;  // decibels
  int nextId_ = 1;
  std::vector<float> scratch_;
  double carry_ = 0;
  std::atomic<bool> suspended_{false};
  std::vector<std::shared_ptr<const AudioClip>> deferred_;
};

class AudioSource : public Component {
 public:
  AudioClipAsset clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;
  std::string output;  // mixer group: "Music", "SFX" or empty

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void OnDestroy() override;
  void OnDisable() override { Stop(); }

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const;
  // Playback position in seconds of the clip.
  float time() const;
  void SetTime(float seconds);
  // Applies the settings above (pitch, volume, mute, loop, clip) to what is playing.
  void Apply();
  void SetClip(std::shared_ptr<const AudioClip> c);
  void SetPitch(float p) { pitch = p; Apply(); }
  void SetVolume(float v) { volume = v; Apply(); }
  void SetMute(bool m) { mute = m; Apply(); }

 private:
  int voice_ = 0;
};

}  // namespace engine
