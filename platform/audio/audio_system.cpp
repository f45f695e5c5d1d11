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
  for (AudioSource* s : engine_.find_all<AudioSource>(true)) s->sync(*this);
}

}  // namespace zr
