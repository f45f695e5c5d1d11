#pragma once
// Rain, snow and short bursts (coins, sparks). Simulated on the engine's scaled time, so a
// frozen game freezes the weather too. Only simulated while a renderer draws them.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/draw_list.h"

namespace zr {

class ParticleEffect : public Component {
 public:
  ZR_COMPONENT(ParticleEffect);
  static constexpr float kClearOfViewer = 1.0f;  // metres round the camera where weather is not drawn

  std::string preset = "rain";  // "rain", "snow" or "burst"
  bool play_on_start = true;
  float rate = 0;              // particles per second; 0 uses the preset's
  int32_t burst_count = 0;     // particles per Play of a burst; 0 uses the preset's
  Vec3 area{0};                // emission box around the camera (weather) or the object; 0 uses the preset's
  bool follow_camera = true;   // weather falls around whoever is looking
  float size_scale = 1;
  int32_t max_particles = 4000;
  static void describe(ClassBuilder<ParticleEffect>& c);

  void start() override;
  void update() override;
  void on_disable() override;

  void Play();
  void Stop();   // stops emitting; live particles finish their fall
  void Clear();  // removes every particle at once
  bool playing() const { return playing_; }
  size_t alive() const { return particles_.size(); }

  void append_sprites(std::vector<ParticleSprite>& out) const;

 private:
  struct Particle {
    Vec3 position, velocity;
    float age, life, size, phase;
  };
  struct Look;
  const Look& look() const;
  void emit(const Look& l, Vec3 center, Vec3 box);
  float random01();
  bool viewed() const;

  std::vector<Particle> particles_;
  bool playing_ = false;
  float emit_debt_ = 0;
  uint32_t rng_ = 0x9E3779B9u;
};

}  // namespace zr
