#pragma once
// Where sounds go: the SDL_mixer device, or nowhere. The playing state the game sees lives
// in the sources (Playback), so both back ends give the same answers.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/clip.h"

namespace zr::audio {

using VoiceId = uint64_t;  // 0 is no voice

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual std::string_view name() const = 0;
  virtual bool silent() const = 0;
  // Starts the clip; 0 when it cannot (no free channel, clip not decodable).
  virtual VoiceId play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) = 0;
  virtual void stop(VoiceId v) = 0;
  virtual void pause(VoiceId v) = 0;
  virtual void resume(VoiceId v) = 0;
  virtual void set_volume(VoiceId v, float volume) = 0;
  virtual void set_loop(VoiceId v, bool loop) = 0;
  virtual size_t voice_count() const = 0;  // voices started and not stopped
};

// Keeps a record of every voice and nothing else.
class SilentBackend final : public AudioBackend {
 public:
  struct Voice {
    std::string clip;
    float volume = 1;
    bool loop = false;
    bool paused = false;
  };
  std::string_view name() const override { return "silent"; }
  bool silent() const override { return true; }
  VoiceId play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) override;
  void stop(VoiceId v) override;
  void pause(VoiceId v) override;
  void resume(VoiceId v) override;
  void set_volume(VoiceId v, float volume) override;
  void set_loop(VoiceId v, bool loop) override;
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
