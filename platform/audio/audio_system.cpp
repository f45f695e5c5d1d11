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
  if (!backend_) backend_ = std::make_unique<audio::SilentBackend>();
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::set_music_volume(float v) { music_volume_ = std::clamp(v, 0.0f, 1.0f); }
void AudioSystem::set_effects_volume(float v) { effects_volume_ = std::clamp(v, 0.0f, 1.0f); }

void AudioSystem::after_late_update() {
  const bool held = engine_.pause_held();
  if (held && !holding_) {
    holding_ = true;
    for (AudioSource* s : engine_.find_all<AudioSource>())
      if (s->is_playing() && !s->is_paused()) {
        s->pause();
        held_sources_.emplace_back(s);
      }
  } else if (!held && holding_) {
    holding_ = false;
    for (const auto& h : held_sources_)
      if (AudioSource* s = h.get()) s->unpause();
    held_sources_.clear();
  }
  for (AudioSource* s : engine_.find_all<AudioSource>(true)) s->sync(*this);
}

}  // namespace zr
