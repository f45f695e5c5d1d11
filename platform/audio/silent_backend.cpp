/*
 * Keeps a list of voices and their settings without producing any sound. A play adds an entry, and
 * the setters find it again by id and do nothing for an id that is not listed. None of these calls
 * measures time, so a voice stays listed and counted until stop removes it.
 */
#include <algorithm>
#include <vector>

#include "platform/audio/backend.h"

namespace zr::audio {

VoiceId SilentBackend::play(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& p) {
  if (!clip) return 0;
  VoiceId id = next_++;
  voices_.push_back({id, {clip->name, p.volume, p.loop, false, p.pitch, p.stream}});
  return id;
}

void SilentBackend::stop(VoiceId v) {
  std::erase_if(voices_, [v](const Slot& s) { return s.id == v; });
}

void SilentBackend::pause(VoiceId v) {
  for (auto& s : voices_)
    if (s.id == v) s.voice.paused = true;
}

void SilentBackend::resume(VoiceId v) {
  for (auto& s : voices_)
    if (s.id == v) s.voice.paused = false;
}

void SilentBackend::set_volume(VoiceId v, float volume) {
  for (auto& s : voices_)
    if (s.id == v) s.voice.volume = volume;
}

void SilentBackend::set_loop(VoiceId v, bool loop) {
  for (auto& s : voices_)
    if (s.id == v) s.voice.loop = loop;
}

void SilentBackend::set_pitch(VoiceId v, float pitch) {
  for (auto& s : voices_)
    if (s.id == v) s.voice.pitch = pitch;
}

size_t SilentBackend::voice_count() const { return voices_.size(); }

// The pointer leads into voices_ itself, so do not keep it across a play or stop, which change
// that container.
const SilentBackend::Voice* SilentBackend::voice(VoiceId v) const {
  for (const auto& s : voices_)
    if (s.id == v) return &s.voice;
  return nullptr;
}

}  // namespace zr::audio
