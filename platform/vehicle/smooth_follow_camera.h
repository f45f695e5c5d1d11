#pragma once
// Chase view that eases towards its place behind the target and eases its look, so a hand
// over from another camera glides instead of jumping. Rates are per second (scaled time).
#include "platform/core/component.h"

namespace zr {

class SmoothFollowCamera final : public Component {
 public:
  ZR_COMPONENT(SmoothFollowCamera);
  Handle<Object> target;
  float distance = 6.0f;
  float height = 2.5f;
  Vec3 look_offset{0, 1.0f, 0};
  float position_damping = 3.0f;  // per second: the gap shrinks by exp(-rate) each second
  float rotation_damping = 4.0f;  // per second
  float clearance = 0.35f;        // m kept between the camera and any wall

  static void describe(ClassBuilder<SmoothFollowCamera>& c) {
    c.field("target", &SmoothFollowCamera::target)
        .field("distance", &SmoothFollowCamera::distance)
        .field("height", &SmoothFollowCamera::height)
        .field("look_offset", &SmoothFollowCamera::look_offset)
        .field("position_damping", &SmoothFollowCamera::position_damping)
        .field("rotation_damping", &SmoothFollowCamera::rotation_damping)
        .field("clearance", &SmoothFollowCamera::clearance);
  }
  void late_update() override;
};

}  // namespace zr
