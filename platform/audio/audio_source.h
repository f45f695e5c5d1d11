#pragma once
// A sound on a scene object: one clip played, looped, paused and stopped, plus one-shots
// layered over it. Whether it plays follows the clip's length in real seconds (see
// playback.h), with or without an audio device; disabling the component or deactivating
// its object stops it, and enabling it plays again when play_on_awake is set.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/backend.h"
#include "platform/audio/playback.h"
#include "platform/core/component.h"

namespace zr {

class AudioSystem;

class AudioSource final : public Component {
 public:
  ZR_COMPONENT(AudioSource);
  static void describe(ClassBuilder<AudioSource>& c);

  // Scene-configured.
  std::string clip;  // asset name: "audio/ring.ogg" or "synth/ringtone"
  bool play_on_awake = true;
  bool loop = false;
  float volume = 1;  // 0..1
  bool music = false;  // counts against the music volume instead of the effects volume

  void play();
  void stop();
  void pause();
  void unpause();
  void play_one_shot(const std::string& clip_name, float volume_scale = 1);
  void play_one_shot_op(std::string clip_name) { play_one_shot(clip_name); }

  bool is_playing() const;
  bool is_paused() const { return main_.is_paused(); }
  double time() const;            // seconds into the clip
  double clip_length() const;     // of the clip last played (0 before)
  size_t one_shots_playing() const;
  audio::VoiceId voice() const { return voice_; }

  // Keeps the back end's voices in line with the playing state; the audio system calls
  // it once a frame.
  void sync(AudioSystem& system);

  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;

 private:
  struct OneShot {
    audio::Playback playback;
    audio::VoiceId voice = 0;
    float scale = 1;
  };
  double now() const;
  AudioSystem* system() const;
  std::shared_ptr<const audio::AudioClip> resolve(const std::string& name);
  float effective_volume(float scale = 1) const;
  void stop_voices();

  audio::Playback main_;
  audio::VoiceId voice_ = 0;
  std::shared_ptr<const audio::AudioClip> playing_clip_;
  std::vector<OneShot> one_shots_;
  float applied_volume_ = -1;
};

void register_audio_components();

}  // namespace zr
