/*
 * Plays one main clip and layered one-shots on an object. The source's own clocks decide what is
 * playing and the back end voices follow them, so a voice of 0 (no system, no free channel) leaves
 * the playing state intact. play() and play_one_shot() resolve a clip, start a Playback and ask
 * for a voice; sync() later passes on changed settings and drops voices whose clip has ended.
 * Disabling or destroying the component goes through stop(), which ends the main clip and the
 * one-shots alike.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace zr {

void AudioSource::describe(ClassBuilder<AudioSource>& c) {
  c.field("clip", &AudioSource::clip)
      .field("play_on_awake", &AudioSource::play_on_awake)
      .field("loop", &AudioSource::loop)
      .field("volume", &AudioSource::volume)
      .field("music", &AudioSource::music)
      .field("real_time", &AudioSource::real_time)
      .field("pitch", &AudioSource::pitch);
  c.op("Play", &AudioSource::play)
      .op("Stop", &AudioSource::stop)
      .op("Pause", &AudioSource::pause)
      .op("UnPause", &AudioSource::unpause)
      .op("PlayOneShot", &AudioSource::play_one_shot_op);
}

namespace {
// Used when the engine has no AudioSystem, so that clip lengths are still known; one library is
// shared by all sources and built on first use.
audio::ClipLibrary& fallback_clips() {
  static audio::ClipLibrary lib;
  return lib;
}
}  // namespace

double AudioSource::now() const { return engine().time().real_time; }

AudioSystem* AudioSource::system() const { return engine().system<AudioSystem>(); }

std::shared_ptr<const audio::AudioClip> AudioSource::resolve(const std::string& name) {
  if (name.empty()) {
    log_line("AudioSource on " + object().path() + ": no clip to play");
    return nullptr;
  }
  AudioSystem* sys = system();
  std::string error;
  auto c = (sys ? sys->clips() : fallback_clips()).get(name, &error);
  if (!c) log_line("AudioSource on " + object().path() + ": " + error);
  return c;
}

float AudioSource::effective_volume(float scale) const {
  AudioSystem* sys = system();
  float group = sys ? sys->group_volume(music) : 1.0f;
  // Only volume and scale are clamped here: volume 1.5, scale 0.5 and a group volume of 0.8 give 1
  // * 0.5 * 0.8 = 0.4.
  return std::clamp(volume, 0.0f, 1.0f) * std::clamp(scale, 0.0f, 1.0f) * group;
}

void AudioSource::play() {
  if (!active_and_enabled()) {
    log_line("AudioSource on " + object().path() + ": cannot play while disabled or inactive");
    return;
  }
  // A second play() starts the clip over, so the old voice goes first; one-shots are left running.
  if (voice_)
    if (AudioSystem* sys = system()) sys->backend().stop(voice_);
  voice_ = 0;
  auto c = resolve(clip);
  playing_clip_ = c;
  if (!c) {
    main_.stop();
    return;
  }
  main_.set_rate(clamp_pitch(pitch), now());
  main_.start(now(), c->length_seconds, loop);
  audio::VoiceParams params{effective_volume(), loop, clamp_pitch(pitch), music};
  if (AudioSystem* sys = system()) voice_ = sys->backend().play(c, params);
  applied_volume_ = params.volume;
}

void AudioSource::stop() {
  main_.stop();
  for (auto& s : one_shots_) s.playback.stop();
  // Must come before the clear, since the one-shots' voice ids are read from the list.
  stop_voices();
  one_shots_.clear();
}

void AudioSource::pause() {
  main_.pause(now());
  // Asks after the attempt, so the voice pauses only if the clock did. One-shots are not paused.
  if (main_.is_paused() && voice_)
    if (AudioSystem* sys = system()) sys->backend().pause(voice_);
}

void AudioSource::unpause() {
  if (!main_.is_paused()) return;
  main_.resume(now());
  if (voice_)
    if (AudioSystem* sys = system()) sys->backend().resume(voice_);
}

void AudioSource::play_one_shot(const std::string& clip_name, float volume_scale) {
  if (!active_and_enabled()) {
    log_line("AudioSource on " + object().path() + ": cannot play while disabled or inactive");
    return;
  }
  auto c = resolve(clip_name);
  if (!c) return;
  OneShot s;
  s.scale = volume_scale;
  s.playback.start(now(), c->length_seconds, false);
  // This overload leaves pitch at 1 and streaming off, whatever the source's pitch and music
  // settings say.
  if (AudioSystem* sys = system()) s.voice = sys->backend().play(c, effective_volume(volume_scale), false);
  one_shots_.push_back(s);
}

bool AudioSource::is_playing() const { return main_.is_playing(now()); }
double AudioSource::time() const { return main_.position(now()); }
double AudioSource::clip_length() const { return playing_clip_ ? playing_clip_->length_seconds : 0; }

size_t AudioSource::one_shots_playing() const {
  double t = now();
  return static_cast<size_t>(
      std::count_if(one_shots_.begin(), one_shots_.end(), [t](const OneShot& s) { return s.playback.is_playing(t); }));
}

void AudioSource::sync(AudioSystem& sys) {
  double t = now();
  auto& be = sys.backend();
  // Comes before the end check below, so that check already goes by the new loop setting.
  if (loop != main_.loop()) {
    main_.set_loop(loop, t);
    if (voice_) be.set_loop(voice_, loop);
  }
  // A paused clip keeps its voice, because unpause() resumes that same one.
  if (voice_ && !main_.is_playing(t) && !main_.is_paused()) {
    be.stop(voice_);
    voice_ = 0;
  }
  const float p = clamp_pitch(pitch);
  if (p != main_.rate()) {
    main_.set_rate(p, t);
    if (voice_) be.set_pitch(voice_, p);
  }
  float v = effective_volume();
  if (voice_ && v != applied_volume_) {
    be.set_volume(voice_, v);
    applied_volume_ = v;
  }
  std::erase_if(one_shots_, [&](OneShot& s) {
    if (s.playback.is_playing(t)) {
      if (s.voice) be.set_volume(s.voice, effective_volume(s.scale));
      return false;
    }
    if (s.voice) be.stop(s.voice);
    return true;
  });
}

audio::StreamStats AudioSource::stream_stats() const {
  AudioSystem* sys = system();
  return sys && voice_ ? sys->backend().stream_stats(voice_) : audio::StreamStats{};
}

// The finite test is needed because std::clamp hands NaN back unchanged. Infinity also gives 1,
// while 0 becomes 0.05 and 20 becomes 8.
float clamp_pitch(float pitch) { return std::isfinite(pitch) ? std::clamp(pitch, 0.05f, 8.0f) : 1.0f; }

void AudioSource::stop_voices() {
  AudioSystem* sys = system();
  if (sys) {
    if (voice_) sys->backend().stop(voice_);
    for (auto& s : one_shots_)
      if (s.voice) sys->backend().stop(s.voice);
  }
  voice_ = 0;
  for (auto& s : one_shots_) s.voice = 0;
}

void AudioSource::on_enable() {
  // The empty check spares sources without a clip the log line from resolve().
  if (play_on_awake && !clip.empty()) play();
}

void AudioSource::on_disable() { stop(); }

void AudioSource::on_destroy() { stop(); }

void register_audio_components() { Registry::global().add<AudioSource>(); }

}  // namespace zr
