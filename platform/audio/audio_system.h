#pragma once
// The engine's audio: picks the SDL_mixer back end when a device opens and the silent one
// otherwise, owns the clip library and the music and effects volumes, and once a frame
// brings every source's voice in line with its playing state. While scaled time stands
// still it holds the sources: all of them for a pause hold, all but the real_time ones at
// time scale 0.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/backend.h"
#include "platform/audio/clip_library.h"
#include "platform/core/handle.h"
#include "platform/core/system.h"

namespace zr {

class AudioSource;
class Engine;

struct AudioOptions {
  bool use_device = true;  // false: always silent (tests, servers)
  std::string assets_root;  // empty: the game's asset root
};

class AudioSystem final : public EngineSystem {
 public:
  explicit AudioSystem(Engine& engine, AudioOptions options = {});
  ~AudioSystem() override;

  audio::AudioBackend& backend() { return *backend_; }
  bool silent() const { return backend_->silent(); }
  // Why the device could not be used (empty when it is in use or was not asked for).
  const std::string& device_error() const { return device_error_; }
  audio::ClipLibrary& clips() { return clips_; }

  // 0..1; each source's volume is multiplied by its group's.
  void set_music_volume(float v);
  void set_effects_volume(float v);
  float music_volume() const { return music_volume_; }
  float effects_volume() const { return effects_volume_; }
  float group_volume(bool music) const { return music ? music_volume_ : effects_volume_; }

  // Whether the system paused this source for a pause hold or the frozen time scale.
  bool holding(const AudioSource& source) const;

  void after_late_update() override;

 private:
  Engine& engine_;
  std::unique_ptr<audio::AudioBackend> backend_;
  std::string device_error_;
  audio::ClipLibrary clips_;
  float music_volume_ = 1;
  float effects_volume_ = 1;
  // Sources paused for the engine's pause hold or for time scale 0, resumed when that ends
  // (only those: a source the game paused itself stays paused).
  std::vector<Handle<AudioSource>> held_sources_;
};

}  // namespace zr
