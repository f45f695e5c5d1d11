#include "platform/render/particle_effect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"

namespace zr {

struct ParticleEffect::Look {
  float rate;
  int burst;
  Vec3 area;
  Vec3 velocity;
  Vec3 velocity_jitter;
  float gravity;
  float life;
  float size;
  Color color;
  float streak;  // seconds of travel drawn as a streak (0 = round flake)
  bool weather;
};

const ParticleEffect::Look& ParticleEffect::look() const {
  static const Look rain{1800, 0, {40, 24, 40}, {0.5f, -22, 0}, {0.3f, 2, 0.3f}, 0, 1.4f, 0.03f,
                         {0.72f, 0.78f, 0.86f, 0.55f}, 0.045f, true};
  static const Look snow{500, 0, {40, 20, 40}, {0.3f, -1.6f, 0}, {0.6f, 0.4f, 0.6f}, 0, 12, 0.14f,
                         {1, 1, 1, 0.9f}, 0, true};
  static const Look burst{0, 40, {0.3f, 0.3f, 0.3f}, {0, 4, 0}, {4, 3, 4}, -9.8f, 0.9f, 0.18f,
                          {1, 0.8f, 0.2f, 1}, 0, false};
  if (preset == "snow") return snow;
  if (preset == "burst") return burst;
  return rain;
}

void ParticleEffect::describe(ClassBuilder<ParticleEffect>& c) {
  c.field("preset", &ParticleEffect::preset)
      .field("play_on_start", &ParticleEffect::play_on_start)
      .field("rate", &ParticleEffect::rate)
      .field("burst_count", &ParticleEffect::burst_count)
      .field("area", &ParticleEffect::area)
      .field("follow_camera", &ParticleEffect::follow_camera)
      .field("size_scale", &ParticleEffect::size_scale)
      .field("max_particles", &ParticleEffect::max_particles)
      .op("Play", &ParticleEffect::Play)
      .op("Stop", &ParticleEffect::Stop)
      .op("Clear", &ParticleEffect::Clear);
}

float ParticleEffect::random01() {
  // xorshift: cheap, and the same sequence every run.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

void ParticleEffect::start() {
  rng_ ^= object().slot_index() * 2654435761u;
  if (play_on_start) Play();
}

void ParticleEffect::on_disable() { Clear(); }

// Particles are only ever looked at: with no renderer (headless runs) nothing is emitted
// or moved, and nothing the game reads changes.
bool ParticleEffect::viewed() const { return engine().system<RenderSystem>() != nullptr; }

void ParticleEffect::Play() {
  playing_ = true;
  const Look& l = look();
  if (!l.weather) {
    if (!viewed()) {
      playing_ = false;
      return;
    }
    const int n = burst_count > 0 ? burst_count : l.burst;
    const Vec3 box = glm::length(area) > 0 ? area : l.area;
    for (int i = 0; i < n; ++i) emit(l, object().position(), box);
    playing_ = false;  // a burst is one shot
  }
}

void ParticleEffect::Stop() { playing_ = false; }
void ParticleEffect::Clear() {
  particles_.clear();
  emit_debt_ = 0;
}

void ParticleEffect::emit(const Look& l, Vec3 center, Vec3 box) {
  if (static_cast<int32_t>(particles_.size()) >= std::max(max_particles, 0)) return;
  Particle p;
  p.position = center + Vec3(random01() - 0.5f, random01() - 0.5f, random01() - 0.5f) * box;
  p.velocity = l.velocity + Vec3(random01() - 0.5f, random01() - 0.5f, random01() - 0.5f) * 2.0f * l.velocity_jitter;
  p.age = 0;
  p.life = l.life * (0.7f + 0.6f * random01());
  p.size = l.size * size_scale * (0.7f + 0.6f * random01());
  p.phase = random01() * 6.283f;
  particles_.push_back(p);
}

void ParticleEffect::update() {
  const float dt = engine().delta_time();
  if (dt <= 0 || !viewed()) return;
  const Look& l = look();
  const bool sway = preset == "snow";  // flakes sway
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity.y += l.gravity * dt;
    Vec3 v = p.velocity;
    if (sway) v.x += std::sin(p.phase + p.age * 1.3f) * 0.5f;
    p.position += v * dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.life; }),
                   particles_.end());
  if (!playing_ || !l.weather) return;
  Vec3 center = object().position();
  if (follow_camera)
    if (Camera* cam = Camera::main(engine())) center = cam->object().position();
  const Vec3 box = glm::length(area) > 0 ? area : l.area;
  // Spawn high in the box so drops cross the view before they expire.
  center.y += box.y * 0.25f;
  emit_debt_ += (rate > 0 ? rate : l.rate) * dt;
  const int n = static_cast<int>(emit_debt_);
  emit_debt_ -= static_cast<float>(n);
  for (int i = 0; i < n; ++i) emit(l, center, Vec3(box.x, box.y * 0.5f, box.z));
}

void ParticleEffect::append_sprites(std::vector<ParticleSprite>& out) const {
  const Look& l = look();
  // Weather falls all round the viewer; a drop or flake right at the lens would draw as a
  // blot over half the screen, so those are left out until they have fallen past.
  Vec3 eye{0};
  bool clear_eye = false;
  if (l.weather)
    if (Camera* cam = Camera::main(engine())) {
      eye = cam->object().position();
      clear_eye = true;
    }
  for (const auto& p : particles_) {
    if (clear_eye && glm::length(p.position - eye) < kClearOfViewer) continue;
    Color c = l.color;
    if (!l.weather) c.a *= 1.0f - p.age / p.life;  // sparks fade out
    out.push_back({p.position, p.size, c, p.velocity * l.streak});
  }
}

}  // namespace zr
