#pragma once
// Where sounds go: the SDL_mixer device, or nowhere. The playing state the game sees lives
// in the sources (Playback), so both back ends give the same answers. The silent back end
// decodes nothing: nobody hears it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/clip.h"

namespace zr::audio {

using VoiceId = uint64_t;  // 0 is no voice

struct VoiceParams {
  float volume = 1;
  bool loop = false;
  float pitch = 1;
  // Decoded while it plays (music) instead of whole before it starts.
  bool stream = false;
};

// How far a streamed voice has been decoded (all zero for voices that are not streamed).
struct StreamStats {
  size_t chunks_decoded = 0;
  int loops = 0;
  int64_t frames_read = 0;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual std::string_view name() const = 0;
  virtual bool silent() const = 0;
  // Starts the clip; 0 when it cannot (no free channel, clip not decodable).
  virtual VoiceId play(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params) = 0;
  VoiceId play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) {
    return play(clip, VoiceParams{volume, loop});
  }
  virtual void stop(VoiceId v) = 0;
  virtual void pause(VoiceId v) = 0;
  virtual void resume(VoiceId v) = 0;
  virtual void set_volume(VoiceId v, float volume) = 0;
  virtual void set_loop(VoiceId v, bool loop) = 0;
  virtual void set_pitch(VoiceId v, float pitch) = 0;
  virtual size_t voice_count() const = 0;  // voices started and not stopped
  virtual StreamStats stream_stats(VoiceId) const { return {}; }
};

// Keeps a record of every voice and nothing else.
class SilentBackend final : public AudioBackend {
 public:
  struct Voice {
    std::string clip;
    float volume = 1;
    bool loop = false;
    bool paused = false;
    float pitch = 1;
    bool stream = false;
  };
  std::string_view name() const override { return "silent"; }
  bool silent() const override { return true; }
  using AudioBackend::play;
  VoiceId play(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params) override;
  void stop(VoiceId v) override;
  void pause(VoiceId v) override;
  void resume(VoiceId v) override;
  void set_volume(VoiceId v, float volume) override;
  void set_loop(VoiceId v, bool loop) override;
  void set_pitch(VoiceId v, float pitch) override;
  size_t voice_count() const override;
  const Voice* voice(VoiceId v) const;

 private:
  struct Slot {
    VoiceId id;
    Voice voice;
  };
  std::vector<Slot> voices_;
  VoiceId next_ = 1;
};

// SDL_mixer output. open() returns nullptr (and why) when no device can be opened.
std::unique_ptr<AudioBackend> open_mixer_backend(std::string* error);
// Decoded length of a clip through SDL_mixer (needs the mixer back end open); -1 on failure.
double mixer_decoded_seconds(const AudioClip& clip, std::string* error);

}  // namespace zr::audio
