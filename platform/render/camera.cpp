/*
 * Picks the camera to draw through, copies its pose and lens into a plain CameraView, and projects
 * world points to pixels from such a view.
 */
#include "platform/render/camera.h"

#include "platform/core/engine.h"

#include <algorithm>
#include <cmath>

namespace zr {

void Camera::describe(ClassBuilder<Camera>& c) {
  c.field("field_of_view", &Camera::field_of_view)
      .field("near_clip", &Camera::near_clip)
      .field("far_clip", &Camera::far_clip)
      .field("priority", &Camera::priority);
}

Camera* Camera::main(Engine& engine) {
  Camera* best = nullptr;
  for (Camera* c : engine.find_all<Camera>())
    if (c->enabled() && (!best || c->priority > best->priority)) best = c;
  return best;
}

CameraView Camera::view() const {
  CameraView v;
  v.position = object().position();
  v.rotation = object().rotation();
  v.field_of_view = field_of_view;
  v.near_clip = near_clip;
  v.far_clip = far_clip;
  return v;
}

std::optional<Vec2> project_to_screen(const CameraView& view, Vec3 world, Vec2 screen) {
  const Vec3 local = glm::inverse(view.rotation) * (world - view.position);
  // The floor of 1e-3 keeps the divisions below away from zero even when near_clip is 0.
  if (local.z <= std::max(view.near_clip, 1e-3f) || screen.x <= 0 || screen.y <= 0) return std::nullopt;
  const float t = std::tan(glm::radians(view.field_of_view) * 0.5f);
  const float aspect = screen.x / screen.y;
  // With a 90 degree view on 800x600, local (1, 0, 2) gives nx 0.375 and lands at pixel (550,
  // 300). Points beyond the edges still return coordinates, outside the screen.
  const float nx = local.x / (local.z * t * aspect), ny = local.y / (local.z * t);
  return Vec2((nx + 1) * 0.5f * screen.x, (1 - ny) * 0.5f * screen.y);
}

}  // namespace zr
