#include "platform/render/light_beam.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"

namespace zr {

void LightBeam::describe(ClassBuilder<LightBeam>& c) {
  c.field("color", &LightBeam::color)
      .field("width", &LightBeam::width)
      .field("height", &LightBeam::height)
      .field("ring_radius", &LightBeam::ring_radius)
      .field("ring_posts", &LightBeam::ring_posts)
      .field("ring_height", &LightBeam::ring_height)
      .field("pulse_period", &LightBeam::pulse_period);
}

void LightBeam::append_sprites(std::vector<ParticleSprite>& out, double seconds) const {
  const Vec3 foot = object().position();
  float swell = 1;
  if (pulse_period > 0) {
    const double phase = std::fmod(seconds, static_cast<double>(pulse_period)) / pulse_period;
    swell = 0.9f + 0.1f * static_cast<float>(std::cos(phase * 2 * 3.14159265358979));
  }
  Color shaft = color;
  shaft.a = std::clamp(color.a * swell, 0.0f, 1.0f);
  // A wide faint glow, the shaft, and a near-white core: a streak fades from its middle to
  // its edges, so the layers keep a hard bright middle at any distance and a soft edge
  // close up.
  Color glow = color;
  glow.a = shaft.a * 0.35f;
  const auto whiter = [](float c) { return c + (1 - c) * 0.8f; };
  const Color core{whiter(color.r), whiter(color.g), whiter(color.b), std::min(1.0f, shaft.a + 0.1f)};
  const Vec3 up(0, height, 0);
  out.push_back({foot, width * 2.2f, glow, up});
  out.push_back({foot, width, shaft, up});
  out.push_back({foot, width * 0.6f, core, up});
  if (ring_radius <= 0 || ring_posts <= 0) return;
  Color post = color;
  post.a = std::min(1.0f, color.a + 0.1f);
  for (int32_t i = 0; i < ring_posts; ++i) {
    const float a = static_cast<float>(i) * 6.2831853f / static_cast<float>(ring_posts);
    const Vec3 at = foot + Vec3(std::cos(a) * ring_radius, 0, std::sin(a) * ring_radius);
    out.push_back({at, 0.45f, post, Vec3(0, ring_height, 0)});
  }
}

}  // namespace zr
