#include "platform/render/camera.h"

#include "platform/core/engine.h"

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

}  // namespace zr
