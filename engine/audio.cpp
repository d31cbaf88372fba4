/*
 * Turns encoded sound into clips and mixes playing voices into one output buffer. Short sounds are
 * decoded whole into 16-bit samples; long ones keep their encoded bytes, and each voice reads them
 * through its own ClipStream window. An AudioSource holds the settings and copies them into its
 * voice in the mixer by Apply; Render then reads the voices, while Advance moves them on without a
 * device. The mixer's mutex guards voices and parameters, since Render runs on the device's
 * thread. A deferred clip stays silent in Render until Decode has filled it.
 */
#include "engine/audio.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

#include "engine/gameobject.h"
#include "engine/scene_loader.h"
#include "engine/log.h"
#include "engine/world.h"

namespace engine {

namespace {

int16_t ToSixteenBits(float v) {
  // Full scale is uneven: -1.0 becomes -32768, but 1.0 would become 32768 and is held at 32767.
  // Louder input is cut off here too instead of wrapping.
  return static_cast<int16_t>(std::clamp<long>(std::lround(static_cast<double>(v) * 32768.0), -32768, 32767));
}

std::vector<int16_t> ToSixteenBits(const std::vector<float>& samples) {
  std::vector<int16_t> out(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) out[i] = ToSixteenBits(samples[i]);
  return out;
}

// The inverse of the scale above: 0.5 is stored as 16384 and comes back as exactly 0.5.
constexpr float kFromSixteenBits = 1.0f / 32768.0f;

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : AudioClip(std::move(name), sampleRate, channels, ToSixteenBits(samples)) {}

// A rate or channel count of zero or less falls back to the mixer's rate or to one channel, which
// also keeps the division valid. The division drops an incomplete last frame: 7 samples in 2
// channels make 3 frames. The frame count reads `samples` before the move empties it, which
// depends on frames_ being declared before samples_.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples)
    : name_(std::move(name)),
      rate_(sampleRate > 0 ? sampleRate : AudioMixer::kSampleRate),
      channels_(channels > 0 ? channels : 1),
      frames_(static_cast<int64_t>(samples.size()) / (channels > 0 ? channels : 1)),
      samples_(std::move(samples)) {}

std::shared_ptr<AudioClip> AudioClip::Streamed(std::string name, std::shared_ptr<const std::string> encoded,
                                               int sampleRate, int channels, int64_t frames) {
  auto clip = std::make_shared<AudioClip>(std::move(name), sampleRate, channels, std::vector<int16_t>{});
  // The constructor counted no frames from the empty sample list, so the real length is set
  // afterwards.
  clip->frames_ = std::max<int64_t>(frames, 0);
  clip->encoded_ = std::move(encoded);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Deferred(std::string name, std::string where, std::string bytes) {
  // Rate and channel count are placeholders until Decode replaces them with those of the sound.
  auto clip = std::make_shared<AudioClip>(std::move(name), AudioMixer::kSampleRate, 1, std::vector<int16_t>{});
  clip->pending_ = std::move(bytes);
  clip->where_ = std::move(where);
  clip->ready_.store(false, std::memory_order_release);
  return clip;
}

void AudioClip::Decode() const {
  if (ready()) return;
  // Callers that arrive together wait for the one that decodes. The fields are filled before
  // ready_ is set with release order, so a thread that sees it set through an acquiring read also
  // sees them. A failed decode sets it as well: the clip then stays empty and is not tried again.
  std::call_once(decoded_, [this] {
    std::string error;
    if (auto clip = LoadAudioClip(name_, pending_, &error)) {
      rate_ = clip->rate_;
      channels_ = clip->channels_;
      frames_ = clip->frames_;
      samples_ = std::move(clip->samples_);
      encoded_ = std::move(clip->encoded_);
    } else {
      Log::Errorf("sound \"%s\" cannot be decoded (%s): %s", name_.c_str(), where_.c_str(), error.c_str());
    }
    // Swapping with an empty string gives the encoded bytes' memory back, which clear() need not
    // do.
    std::string().swap(pending_);
    ready_.store(true, std::memory_order_release);
  });
}

// Blends the two frames around a fractional position: at 2.25 it takes three quarters of frame 2
// and one quarter of frame 3. The last frame has no successor and is blended with itself. A
// channel beyond the last reads the last one. A streamed clip has no samples here and gives 0; its
// sound comes from ClipStream.
float AudioClip::SampleAt(double frame, int channel) const {
  Need();
  if (frames_ == 0 || samples_.empty()) return 0;
  int ch = std::min(channel, channels_ - 1);
  auto i = static_cast<int64_t>(frame);
  if (i < 0 || i >= frames_) return 0;
  float t = static_cast<float>(frame - static_cast<double>(i));
  float a = samples_[static_cast<size_t>(i * channels_ + ch)] * kFromSixteenBits;
  float b = i + 1 < frames_ ? samples_[static_cast<size_t>((i + 1) * channels_ + ch)] * kFromSixteenBits : a;
  return a + (b - a) * t;
}

namespace {

// libsndfile reads the bytes in memory through its virtual file interface.
struct MemoryFile {
  // A reference, so the string must outlive every read made through this struct.
  const std::string& bytes;
  sf_count_t at = 0;
};

sf_count_t MemLength(void* user) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size()); }
sf_count_t MemSeek(sf_count_t offset, int whence, void* user) {
  auto* m = static_cast<MemoryFile*>(user);
  sf_count_t size = static_cast<sf_count_t>(m->bytes.size());
  // For a seek from the end the offset is normally negative: -10 in 100 bytes leads to 90. The
  // clamp below keeps the position inside the bytes, which MemRead needs for its pointer.
  sf_count_t to = whence == SEEK_SET ? offset : whence == SEEK_CUR ? m->at + offset : size + offset;
  m->at = std::clamp<sf_count_t>(to, 0, size);
  return m->at;
}
sf_count_t MemRead(void* out, sf_count_t count, void* user) {
  auto* m = static_cast<MemoryFile*>(user);
  // Near the end fewer bytes are given than asked: at 96 of 100, a request for 16 gets 4, and at
  // the end 0.
  sf_count_t n = std::clamp<sf_count_t>(static_cast<sf_count_t>(m->bytes.size()) - m->at, 0, count);
  std::memcpy(out, m->bytes.data() + m->at, static_cast<size_t>(n));
  m->at += n;
  return n;
}
sf_count_t MemWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t MemTell(void* user) { return static_cast<MemoryFile*>(user)->at; }

// The library keeps the address of `file` for its callbacks, so that object must stay in place
// until sf_close. A failed open has no handle to ask, hence the null argument to sf_strerror.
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
  // Without the check for a positive rate the threshold would be 0, and a sound of any length
  // would count as long.
  if (info.samplerate > 0 && static_cast<double>(info.frames) >= kStreamedClipSeconds * info.samplerate) {
    sf_close(snd);
    return AudioClip::Streamed(name, std::make_shared<const std::string>(bytes), info.samplerate, info.channels,
                               info.frames);
  }
  // Decoded a chunk at a time, so that no float copy of the whole sound is ever held.
  const auto channels = static_cast<size_t>(std::max(info.channels, 1));
  std::vector<int16_t> samples;
  // The stated length only sizes the reservation; the clip's real length is what the loop below
  // manages to read.
  samples.reserve(static_cast<size_t>(info.frames) * channels);
  std::vector<float> chunk(static_cast<size_t>(ClipStream::kChunkFrames) * channels);
  for (sf_count_t got; (got = sf_readf_float(snd, chunk.data(), ClipStream::kChunkFrames)) > 0;)
    for (size_t i = 0; i < static_cast<size_t>(got) * channels; ++i) samples.push_back(ToSixteenBits(chunk[i]));
  sf_close(snd);
  return std::make_shared<AudioClip>(name, info.samplerate, info.channels, std::move(samples));
}

// Returns the whole sound as floats, however long it is, and an empty result when the bytes cannot
// be opened.
DecodedAudio DecodeAudio(const std::string& bytes, std::string* error) {
  SF_INFO info{};
  MemoryFile file{bytes};
  SNDFILE* snd = OpenBytes(file, info, error);
  if (!snd) return {};
  DecodedAudio out{info.samplerate, info.channels, {}};
  out.samples.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
  sf_count_t read = sf_readf_float(snd, out.samples.data(), info.frames);
  sf_close(snd);
  // Cuts off the tail when fewer frames were read than the header states, so no made-up silence is
  // left.
  out.samples.resize(static_cast<size_t>(read) * static_cast<size_t>(info.channels));
  return out;
}

// Keeps the byte reader and the library handle together, because the handle points at `file`. It
// therefore lives behind a pointer and is not moved once opened.
struct ClipStream::Decoder {
  explicit Decoder(const std::string& bytes) : file{bytes} {}
  ~Decoder() {
    if (snd) sf_close(snd);
  }
  MemoryFile file;
  SF_INFO info{};
  SNDFILE* snd = nullptr;
};

ClipStream::ClipStream(std::shared_ptr<const AudioClip> clip) : clip_(std::move(clip)) {}
ClipStream::~ClipStream() = default;

bool ClipStream::Restart() {
  // The old decoder goes first, so after a failure none is left and the caller cannot read from a
  // stale one.
  decoder_.reset();
  if (!clip_ || !clip_->encoded()) return false;
  decoder_ = std::make_unique<Decoder>(*clip_->encoded());
  decoder_->snd = OpenBytes(decoder_->file, decoder_->info, nullptr);
  if (!decoder_->snd) {
    decoder_.reset();
    return false;
  }
  decoderAt_ = 0;
  return true;
}

// Makes frame i and the one after it available in window_, which holds the frames from start_ up
// to, but not including, start_ + count_. With frames 0 to 99 held, i = 99 also needs 100, so
// frame 99 is kept and a chunk is decoded behind it. Returns false when the frames cannot be had,
// and SampleAt then gives silence.
bool ClipStream::Cover(int64_t i) {
  const int64_t frames = clip_->frames();
  // The clip's last frame has no successor, so for it just the frame itself is needed.
  const int64_t last = std::min(i + 1, frames - 1);
  if (i >= start_ && last < start_ + count_) return true;
  // After a failed open or seek the stream stays silent instead of trying again for every sample.
  if (failed_) return false;
  const auto channels = static_cast<size_t>(clip_->channels());
  // New frames may be appended only if the decoder stands exactly at the window's end; otherwise
  // the window would have a gap.
  if (decoder_ && i >= start_ && i <= start_ + count_ && decoderAt_ == start_ + count_) {
    // Playing on: keep the frames from i on and decode the next chunk after them.
    const int64_t keep = start_ + count_ - i;
    std::copy(window_.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(i - start_) * channels),
              window_.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(count_) * channels), window_.begin());
    start_ = i;
    count_ = keep;
  } else {
    // A jump: from the start again (a loop, a replay), or a seek elsewhere.
    if (!decoder_ || i < decoderAt_ || i == 0) {
      if (!Restart()) {
        failed_ = true;
        return false;
      }
    }
    // A jump forward reuses the open decoder and seeks in it. Landing on another frame counts as a
    // failure, since the window would then hold the wrong sound.
    if (i != decoderAt_) {
      if (sf_seek(decoder_->snd, i, SEEK_SET) != i) {
        failed_ = true;
        return false;
      }
      decoderAt_ = i;
    }
    start_ = i;
    count_ = 0;
  }
  while (last >= start_ + count_) {
    // Makes room for a full chunk behind the frames held; the resize after the loop removes what
    // was not filled.
    window_.resize(static_cast<size_t>(count_ + kChunkFrames) * channels);
    const sf_count_t got =
        sf_readf_float(decoder_->snd, window_.data() + static_cast<size_t>(count_) * channels, kChunkFrames);
    // The data may end before the stated frame count. The loop then stops, and the final check
    // tells whether the needed frames came.
    if (got <= 0) break;
    count_ += got;
    decoderAt_ += got;
  }
  window_.resize(static_cast<size_t>(count_) * channels);
  return i >= start_ && last < start_ + count_;
}

float ClipStream::SampleAt(double frame, int channel) {
  const int64_t frames = clip_ ? clip_->frames() : 0;
  if (frames == 0) return 0;
  const int channels = clip_->channels();
  const int ch = std::min(channel, channels - 1);
  auto i = static_cast<int64_t>(frame);
  // Cover can move start_, so it has to run before the window indices below are worked out.
  if (i < 0 || i >= frames || !Cover(i)) return 0;
  float t = static_cast<float>(frame - static_cast<double>(i));
  float a = window_[static_cast<size_t>((i - start_) * channels + ch)];
  float b = i + 1 < frames ? window_[static_cast<size_t>((i + 1 - start_) * channels + ch)] : a;
  return a + (b - a) * t;
}

// Tries just to open the sound; the samples are not decoded, so damage further in is not noticed.
bool AudioBytesReadable(const std::string& bytes, std::string* error) {
  SF_INFO info{};
  MemoryFile file{bytes};
  SNDFILE* snd = OpenBytes(file, info, error);
  if (!snd) return false;
  sf_close(snd);
  return true;
}

float DecibelsToGain(float db) {
  // At -144 dB and below, and for a value that is not a number, the gain is exactly 0, which lets
  // MixVoice skip reading samples. Above that, -20 dB gives 0.1 and 0 dB gives 1.
  if (std::isnan(db) || db <= -144.0f) return 0.0f;
  return std::pow(10.0f, db / 20.0f);
}

float LinearToDecibels(float linear) {
  // The logarithm has no value at 0; minus infinity is turned back into a gain of 0 by
  // DecibelsToGain.
  if (linear <= 0) return -std::numeric_limits<float>::infinity();
  return 20.0f * std::log10(linear);
}

AudioMixer::AudioMixer() {
  // SetFloat and GetFloat refuse a name that is not in this map. The names are an output group's
  // name plus "Volume", as GroupGainLocked builds them.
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
  // Ids count upward, so a destroyed voice's id is not handed to the next one.
  int id = nextId_++;
  voices_[id] = VoiceState{};
  return id;
}

void AudioMixer::DestroyVoice(int id) {
  std::lock_guard lock(mutex_);
  voices_.erase(id);
}

// The caller must already hold the mutex, as Render does. An empty or unknown group leaves the
// volume as it is; "Music" looks up "MusicVolume".
float AudioMixer::GroupGainLocked(const std::string& group) const {
  if (group.empty()) return 1;
  auto it = parameters_.find(group + "Volume");
  return it == parameters_.end() ? 1 : DecibelsToGain(it->second);
}

namespace {

// Sums one voice into `out` and moves it on: Render's loop, for either kind of clip.
template <class Sample>
void MixVoice(AudioMixer::VoiceState& v, float* out, int frames, float gain, Sample sample) {
  const AudioClip& c = *v.clip;
  // Clip frames per output frame: a clip at half the mixer's rate moves by 0.5 at pitch 1 and by 1
  // at pitch 2.
  const double step = static_cast<double>(v.pitch) * c.sampleRate() / AudioMixer::kSampleRate;
  const bool stereo = c.channels() >= 2;
  for (int i = 0; i < frames; ++i) {
    if (v.position >= static_cast<double>(c.frames())) {
      if (!v.loop) {
        v.playing = false;
        v.position = 0;
        break;
      }
      // Keeps the part past the end, so a loop does not drift: in a clip of 100 frames, 100.5 goes
      // on at 0.5.
      v.position = std::fmod(v.position, static_cast<double>(c.frames()));
    }
    // A silent voice reads no samples but still moves on, so it is at the right place when it is
    // heard again.
    if (gain != 0) {
      float l = sample(v.position, 0);
      float r = stereo ? sample(v.position, 1) : l;
      // Added to what earlier voices left in the buffer, with no limit on the sum here.
      out[i * 2] += l * gain;
      out[i * 2 + 1] += r * gain;
    }
    v.position += step;
  }
}

}  // namespace

void AudioMixer::NoteDeferred(std::shared_ptr<const AudioClip> clip) {
  if (clip && !clip->ready()) deferred_.push_back(std::move(clip));
}

size_t AudioMixer::DecodeDeferred() {
  std::vector<std::shared_ptr<const AudioClip>> clips;
  // The list is emptied before decoding starts, so each noted clip is handled once.
  clips.swap(deferred_);
  for (const auto& clip : clips) clip->Decode();
  return clips.size();
}

void AudioMixer::Render(float* out, int frames) {
  // Cleared before anything else, so that a suspended mixer still hands out silence and the voices
  // have zeros to add to.
  std::fill(out, out + static_cast<size_t>(frames) * kChannels, 0.0f);
  if (suspended_) return;
  std::lock_guard lock(mutex_);
  for (auto& [id, v] : voices_) {
    // A sound not decoded yet waits where it is: it starts once decoded (never decoded here, on
    // the device's thread).
    if (!v.playing || v.paused || !v.clip || !v.clip->ready() || v.clip->frames() == 0) continue;
    const float gain = v.mute ? 0 : v.volume * GroupGainLocked(v.group);
    if (v.clip->streamed()) {
      // The stream belongs to the voice, not to the clip, so two voices can play one long clip at
      // different places. It is made anew when the voice has another clip.
      if (!v.stream || v.stream->clip() != v.clip) v.stream = std::make_shared<ClipStream>(v.clip);
      ClipStream& stream = *v.stream;
      MixVoice(v, out, frames, gain, [&stream](double at, int ch) { return stream.SampleAt(at, ch); });
    } else {
      const AudioClip& c = *v.clip;
      MixVoice(v, out, frames, gain, [&c](double at, int ch) { return c.SampleAt(at, ch); });
    }
  }
}

// Moves the voices by the frames that fit into the given time and carries the fraction over: two
// calls worth 100.6 frames each give 100 and then 101.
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
  // The voice has to exist before Apply and Play, which do nothing useful without one.
  voice_ = world().audio.CreateVoice();
  Apply();
  if (playOnAwake && gameObject()->activeInHierarchy()) Play();
}

void AudioSource::OnDestroy() {
  world().audio.DestroyVoice(voice_);
  // Zero means no voice, so later calls on this source return early.
  voice_ = 0;
}

void AudioSource::Apply() {
  if (!voice_) return;
  world().audio.WithVoice(voice_, [&](AudioMixer::VoiceState& s) {
    // Another clip stops the voice and rewinds it, and the old clip's stream is dropped. The other
    // settings change without disturbing what plays.
    if (s.clip != clip.clip) {
      s.clip = clip.clip;
      s.stream.reset();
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
  // A clip whose file was still on its way when the scene loaded is looked for again: once it
  // has come, this play is heard.
  if (!clip.clip && !clip.name.empty() && SoundAssetArrivesLater(world(), clip.name)) {
    std::string problem;
    clip.clip = LoadSoundAsset(world(), clip.name, problem);
  }
  Apply();
  if (!voice_) return;
  world().audio.WithVoice(voice_, [](AudioMixer::VoiceState& s) {
    // Play starts from the beginning even when the sound is already playing, and it lifts a pause.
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
  // A stopped voice does not become paused; a paused one keeps its playing flag and position, so
  // UnPause continues from there.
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
    // The position counts clip frames, so the clip's own rate turns it into seconds, whatever the
    // pitch.
    return s.clip ? static_cast<float>(s.position / s.clip->sampleRate()) : 0.0f;
  });
}

void AudioSource::SetTime(float seconds) {
  if (!voice_) return;
  world().audio.WithVoice(voice_, [seconds](AudioMixer::VoiceState& s) {
    // A time before the start or past the end is held at that end. At the end itself, the next mix
    // of a playing voice loops or stops it.
    if (s.clip) s.position = std::clamp(static_cast<double>(seconds) * s.clip->sampleRate(), 0.0,
                                        static_cast<double>(s.clip->frames()));
  });
}

}  // namespace engine
