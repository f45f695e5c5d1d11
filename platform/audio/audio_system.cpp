/*
 * Ties the sources to the engine's frame. The constructor settles on a back end, and
 * after_late_update() then works in a fixed order: release held sources that may run again, pause
 * those that must wait, and sync them all last, held ones included. held_sources_ carries the
 * system's own pauses from one frame to the next.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace zr {

AudioSystem::AudioSystem(Engine& engine, AudioOptions options) : engine_(engine), clips_(options.assets_root) {
  if (options.use_device) {
    backend_ = audio::open_mixer_backend(&device_error_);
    if (!backend_) log_line("audio: " + device_error_ + "; sounds play silently");
  }
  // Covers both no device wanted and a failed open, so backend_ is not null once constructed.
  if (!backend_) backend_ = std::make_unique<audio::SilentBackend>();
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::set_music_volume(float v) { music_volume_ = std::clamp(v, 0.0f, 1.0f); }
void AudioSystem::set_effects_volume(float v) { effects_volume_ = std::clamp(v, 0.0f, 1.0f); }

void AudioSystem::after_late_update() {
  const bool held = engine_.pause_held();
  const bool frozen = engine_.time_scale() == 0;
  auto must_hold = [&](const AudioSource& s) { return held || (frozen && !s.real_time); };
  // Give back what no longer has to wait; drop sources the game stopped or played afresh
  // meanwhile (they are no longer paused by us).
  std::erase_if(held_sources_, [&](const Handle<AudioSource>& h) {
    AudioSource* s = h.get();
    if (!s || !s->is_paused()) return true;
    // If a pause hold ends while the time scale is still 0, real_time sources resume and the
    // others stay held.
    if (must_hold(*s)) return false;
    s->unpause();
    return true;
  });
  const auto sources = engine_.find_all<AudioSource>(true);
  if (held || frozen)
    for (AudioSource* s : sources)
      if (must_hold(*s) && s->is_playing() && !s->is_paused()) {
        s->pause();
        held_sources_.emplace_back(s);
      }
  for (AudioSource* s : sources) s->sync(*this);
}

bool AudioSystem::holding(const AudioSource& source) const {
  for (const auto& h : held_sources_)
    if (h.get() == &source) return true;
  return false;
}

}  // namespace zr
