#include "presentation/FlatArrow.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/camera.h"

namespace zorvo {

void FlatArrow::describe(zr::ClassBuilder<FlatArrow>& c) {
  c.field("tip_to_camera", &FlatArrow::tip_to_camera).field("height", &FlatArrow::height);
}

void FlatArrow::late_update() {
  zr::Object& o = object();
  const zr::Object* parent = o.parent();
  zr::Vec3 f = parent ? parent->forward() : o.forward();
  f.y = 0;
  // Straight up or down has no way along the ground: keep the last one (set again, as the
  // parent's turn would otherwise carry the object with it).
  if (glm::dot(f, f) >= 1e-8f) way_ = glm::normalize(f);
  const zr::Vec3 up(0, 1, 0);
  zr::Vec3 normal = up, fwd = way_;
  const float tip = std::clamp(tip_to_camera, 0.0f, 1.0f);
  zr::Camera* cam = tip > 0 ? zr::Camera::main(engine()) : nullptr;
  const zr::Vec3 to_cam = cam ? cam->object().position() - o.position() : zr::Vec3(0);
  // The chase camera often rides lower than the arrow above the roof: tipped towards it,
  // the arrow shows its face from below the plane too.
  if (cam && glm::dot(to_cam, to_cam) > 1e-6f) {
    normal = glm::normalize(glm::mix(up, glm::normalize(to_cam), tip));
    fwd = way_ - normal * glm::dot(way_, normal);
    // Better: the direction in the tipped plane that the camera sees going the way the
    // street under the rickshaw goes on screen. In the camera's frame a direction D at a
    // point P moves on screen along (D.x P.z - P.x D.z, D.y P.z - P.y D.z).
    const zr::Quat rot = cam->object().rotation(), inv = glm::inverse(rot);
    const zr::Vec3 eye = cam->object().position();
    const zr::Vec3 a = inv * (o.position() - eye), g = inv * (o.position() - zr::Vec3(0, height, 0) - eye);
    const zr::Vec3 w = inv * way_, n = inv * normal;
    if (a.z > 1e-3f && g.z > 1e-3f) {
      const zr::Vec2 street(w.x * g.z - g.x * w.z, w.y * g.z - g.y * w.z);
      const zr::Vec3 q(street.y * a.z, -street.x * a.z, -street.y * a.x + street.x * a.y);
      zr::Vec3 d = glm::cross(n, q);
      if (glm::dot(street, street) > 1e-10f && glm::dot(d, d) > 1e-10f) {
        const zr::Vec2 seen(d.x * a.z - a.x * d.z, d.y * a.z - a.y * d.z);
        if (glm::dot(seen, street) < 0) d = -d;
        fwd = rot * d;
      }
    }
  }
  if (glm::dot(fwd, fwd) < 1e-8f) fwd = way_;
  fwd = glm::normalize(fwd);
  fwd = glm::normalize(fwd - normal * glm::dot(fwd, normal));
  o.set_rotation(glm::quatLookAtLH(fwd, normal));
}

}  // namespace zorvo
