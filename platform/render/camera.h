#pragma once
// A camera: the scene is drawn through the enabled camera on an active object with the
// highest priority (the first of equals in scene order); others stand by for switching.
#include "platform/core/component.h"
#include "platform/render/draw_list.h"

#include <optional>

namespace zr {

class Camera : public Component {
 public:
  ZR_COMPONENT(Camera);
  float field_of_view = 60;  // vertical, degrees
  float near_clip = 0.3f;
  float far_clip = 1000;
  int32_t priority = 0;
  static void describe(ClassBuilder<Camera>& c);

  // The camera the scene is drawn through, or nullptr.
  static Camera* main(Engine& engine);
  CameraView view() const;
};

// Where a world point shows on a screen of the given pixel size (origin top left), or none
// when it lies behind the camera.
std::optional<Vec2> project_to_screen(const CameraView& view, Vec3 world, Vec2 screen);

}  // namespace zr
