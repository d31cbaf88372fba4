#include "engine/audio.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

#include "engine/gameobject.h"
#include "engine/world.h"

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)),
      rate_(sampleRate > 0 ? sampleRate : AudioMixer::kSampleRate),
      channels_(channels > 0 ? channels : 1),
      frames_(static_cast<int64_t>(samples.size()) / (channels > 0 ? channels : 1)),
      samples_(std::move(samples)) {}

float AudioClip::SampleAt(double frame, int channel) const {
  if (frames_ == 0) return 0;
  int ch = std::min(channel, channels_ - 1);
  auto i = static_cast<int64_t>(frame);
  if (i < 0 || i >= frames_) return 0;
  float t = static_cast<float>(frame - static_cast<double>(i));
  float a = samples_[static_cast<size_t>(i * channels_ + ch)];
  float b = i + 1 < frames_ ? samples_[static_cast<size_t>((i + 1) * channels_ + ch)] : a;
  return a + (b - a) * t;
}

namespace {

// libsndfile reads the bytes in memory through its virtual file interface.
struct MemoryFile {
  const std::string& bytes;
  sf_count_t at = 0;
};

sf_count_t MemLength(void* user) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size()); }
sf_count_t MemSeek(sf_count_t offset, int whence, void* user) {
  auto* m = static_cast<MemoryFile*>(user);
  sf_count_t size = static_cast<sf_count_t>(m->bytes.size());
  sf_count_t to = whence == SEEK_SET ? offset : whence == SEEK_CUR ? m->at + offset : size + offset;
  m->at = std::clamp<sf_count_t>(to, 0, size);
  return m->at;
}
sf_count_t MemRead(void* out, sf_count_t count, void* user) {
  auto* m = static_cast<MemoryFile*>(user);
  sf_count_t n = std::clamp<sf_count_t>(static_cast<sf_count_t>(m->bytes.size()) - m->at, 0, count);
  std::memcpy(out, m->bytes.data() + m->at, static_cast<size_t>(n));
  m->at += n;
  return n;
}
sf_count_t MemWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t MemTell(void* user) { return static_cast<MemoryFile*>(user)->at; }

SNDFILE* OpenBytes(MemoryFile& file, SF_INFO& info, std::string* error) {
  static SF_VIRTUAL_IO io = {MemLength, MemSeek, MemRead, MemWrite, MemTell};
  SNDFILE* snd = sf_open_virtual(&io, SFM_READ, &info, &file);
  if (!snd && error) *error = sf_strerror(nullptr);
  return snd;
}

}  // namespace

std::shared_ptr<AudioClip> LoadAudioClip(const std::string& name, const std::string& bytes, std::string* error) {
  SF_INFO info{};
  MemoryFile file{bytes};
  SNDFILE* snd = OpenBytes(file, info, error);
  if (!snd) return nullptr;
  std::vector<float> samples(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
  sf_count_t read = sf_readf_float(snd, samples.data(), info.frames);
  sf_close(snd);
  samples.resize(static_cast<size_t>(read) * static_cast<size_t>(info.channels));
  return std::make_shared<AudioClip>(name, info.samplerate, info.channels, std::move(samples));
}

bool AudioBytesReadable(const std::string& bytes, std::string* error) {
  SF_INFO info{};
  MemoryFile file{bytes};
  SNDFILE* snd = OpenBytes(file, info, error);
  if (!snd) return false;
  sf_close(snd);
  return true;
}

float DecibelsToGain(float db) {
  if (std::isnan(db) || db <= -144.0f) return 0.0f;
  return std::pow(10.0f, db / 20.0f);
}

float LinearToDecibels(float linear) {
  if (linear <= 0) return -std::numeric_limits<float>::infinity();
  return 20.0f * std::log10(linear);
}

AudioMixer::AudioMixer() {
  parameters_["MusicVolume"] = 0;
  parameters_["SFXVolume"] = 0;
}

bool AudioMixer::SetFloat(const std::string& parameter, float decibels) {
  std::lock_guard lock(mutex_);
  auto it = parameters_.find(parameter);
  if (it == parameters_.end()) return false;
  it->second = decibels;
  return true;
}

bool AudioMixer::GetFloat(const std::string& parameter, float& decibels) const {
  std::lock_guard lock(mutex_);
  auto it = parameters_.find(parameter);
  if (it == parameters_.end()) return false;
  decibels = it->second;
  return true;
}

int AudioMixer::CreateVoice() {
  std::lock_guard lock(mutex_);
  int id = nextId_++;
  voices_[id] = VoiceState{};
  return id;
}

void AudioMixer::DestroyVoice(int id) {
  std::lock_guard lock(mutex_);
  voices_.erase(id);
}

float AudioMixer::GroupGainLocked(const std::string& group) const {
  if (group.empty()) return 1;
  auto it = parameters_.find(group + "Volume");
  return it == parameters_.end() ? 1 : DecibelsToGain(it->second);
}

void AudioMixer::Render(float* out, int frames) {
  std::fill(out, out + static_cast<size_t>(frames) * kChannels, 0.0f);
  if (suspended_) return;
  std::lock_guard lock(mutex_);
  for (auto& [id, v] : voices_) {
    if (!v.playing || v.paused || !v.clip || v.clip->frames() == 0) continue;
    const AudioClip& c = *v.clip;
    double step = static_cast<double>(v.pitch) * c.sampleRate() / kSampleRate;
    float gain = v.mute ? 0 : v.volume * GroupGainLocked(v.group);
    bool stereo = c.channels() >= 2;
    for (int i = 0; i < frames; ++i) {
      if (v.position >= static_cast<double>(c.frames())) {
        if (!v.loop) {
          v.playing = false;
          v.position = 0;
          break;
        }
        v.position = std::fmod(v.position, static_cast<double>(c.frames()));
      }
      if (gain != 0) {
        float l = c.SampleAt(v.position, 0);
        float r = stereo ? c.SampleAt(v.position, 1) : l;
        out[i * 2] += l * gain;
        out[i * 2 + 1] += r * gain;
      }
      v.position += step;
    }
  }
}

void AudioMixer::Advance(double seconds) {
  double exact = seconds * kSampleRate + carry_;
  int frames = static_cast<int>(exact);
  carry_ = exact - frames;
  if (frames <= 0 || suspended_) return;
  if (mixWhenHeadless) {
    scratch_.resize(static_cast<size_t>(frames) * kChannels);
    Render(scratch_.data(), frames);
    return;
  }
  std::lock_guard lock(mutex_);
  for (auto& [id, v] : voices_) {
    if (!v.playing || v.paused || !v.clip || v.clip->frames() == 0) continue;
    const AudioClip& c = *v.clip;
    const double step = static_cast<double>(v.pitch) * c.sampleRate() / kSampleRate;
    const auto length = static_cast<double>(c.frames());
    // Whole steps from a whole position add up exactly: the sum is the product.
    if (step == 1.0 && v.position == std::floor(v.position) && v.position + frames < length) {
      v.position += frames;
      continue;
    }
    // Otherwise step by step, with Render's arithmetic, so that a clip ends at the same frame.
    for (int i = 0; i < frames; ++i) {
      if (v.position >= length) {
        if (!v.loop) {
          v.playing = false;
          v.position = 0;
          break;
        }
        v.position = std::fmod(v.position, length);
      }
      v.position += step;
    }
  }
}

void AudioSource::Fields(FieldVisitor& v) {
  v.Field("clip", clip);
  v.Field("volume", volume);
  v.Field("pitch", pitch);
  v.Field("loop", loop);
  v.Field("mute", mute);
  v.Field("playOnAwake", playOnAwake);
  v.Field("output", output);
  v.Method("Play", [this] { Play(); });
  v.Method("Stop", [this] { Stop(); });
}

void AudioSource::Awake() {
  voice_ = world().audio.CreateVoice();
  Apply();
  if (playOnAwake && gameObject()->activeInHierarchy()) Play();
}

void AudioSource::OnDestroy() {
  world().audio.DestroyVoice(voice_);
  voice_ = 0;
}

void AudioSource::Apply() {
  if (!voice_) return;
  world().audio.WithVoice(voice_, [&](AudioMixer::VoiceState& s) {
    if (s.clip != clip.clip) {
      s.clip = clip.clip;
      s.position = 0;
      s.playing = false;
    }
    s.pitch = pitch;
    s.volume = volume;
    s.loop = loop;
    s.mute = mute;
    s.group = output;
  });
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> c) {
  clip.clip = std::move(c);
  clip.name = clip.clip ? clip.clip->name() : std::string();
  Apply();
}

void AudioSource::Play() {
  Apply();
  if (!voice_) return;
  world().audio.WithVoice(voice_, [](AudioMixer::VoiceState& s) {
    s.position = 0;
    s.playing = s.clip != nullptr;
    s.paused = false;
  });
}

void AudioSource::Stop() {
  if (!voice_) return;
  world().audio.WithVoice(voice_, [](AudioMixer::VoiceState& s) {
    s.playing = false;
    s.paused = false;
    s.position = 0;
  });
}

void AudioSource::Pause() {
  if (!voice_) return;
  world().audio.WithVoice(voice_, [](AudioMixer::VoiceState& s) { s.paused = s.playing; });
}

void AudioSource::UnPause() {
  if (!voice_) return;
  world().audio.WithVoice(voice_, [](AudioMixer::VoiceState& s) { s.paused = false; });
}

bool AudioSource::isPlaying() const {
  if (!voice_) return false;
  return world().audio.WithVoice(voice_, [](AudioMixer::VoiceState& s) { return s.playing && !s.paused; });
}

float AudioSource::time() const {
  if (!voice_) return 0;
  return world().audio.WithVoice(voice_, [](AudioMixer::VoiceState& s) {
    return s.clip ? static_cast<float>(s.position / s.clip->sampleRate()) : 0.0f;
  });
}

void AudioSource::SetTime(float seconds) {
  if (!voice_) return;
  world().audio.WithVoice(voice_, [seconds](AudioMixer::VoiceState& s) {
    if (s.clip) s.position = std::clamp(static_cast<double>(seconds) * s.clip->sampleRate(), 0.0,
                                        static_cast<double>(s.clip->frames()));
  });
}

}  // namespace engine
