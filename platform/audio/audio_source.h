#pragma once
// A sound on a scene object: one clip played, looped, paused and stopped, plus one-shots
// layered over it. Whether it plays follows the clip's length in real seconds (see
// playback.h), with or without an audio device; disabling the component or deactivating
// its object stops it, and enabling it plays again when play_on_awake is set.
// Music sources count against the music volume and are decoded while they play.
// While the game's time stands still (time scale 0) the audio system pauses every source
// but those marked real_time (a phone ringing through the freeze); a pause hold of the
// engine pauses them all.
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
  bool real_time = false;  // plays on at time scale 0 (only a pause hold holds it)
  float pitch = 1;  // playing speed: 2 is an octave up and twice as fast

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
  // The volume and pitch the voice plays at now (volume after the group's).
  float applied_volume() const { return effective_volume(); }
  float applied_pitch() const { return static_cast<float>(main_.rate()); }
  audio::StreamStats stream_stats() const;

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

// A pitch the voices can take: NaN or too low would stall a clip, too high is noise.
float clamp_pitch(float pitch);

void register_audio_components();

}  // namespace zr
