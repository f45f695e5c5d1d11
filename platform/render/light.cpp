/*
 * Registers the light's fields by name and packs them into a LightInfo for drawing.
 */
#include "platform/render/light.h"

namespace zr {

void Light::describe(ClassBuilder<Light>& c) {
  c.field("color", &Light::color).field("intensity", &Light::intensity).field("ambient", &Light::ambient);
}

LightInfo Light::info() const {
  LightInfo l;
  const Vec3 f = object().forward();
  // A forward axis of nearly no length cannot be normalised, so LightInfo's initial direction
  // stays.
  if (glm::length(f) > 1e-6f) l.direction = glm::normalize(f);
  l.color = color;
  l.intensity = intensity;
  l.ambient = ambient;
  return l;
}

}  // namespace zr
