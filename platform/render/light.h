#pragma once
// The sun: a directional light shining along its object's forward axis, plus ambient.
#include "platform/core/component.h"
#include "platform/render/draw_list.h"

namespace zr {

class Light : public Component {
 public:
  ZR_COMPONENT(Light);
  Color color{1, 0.97f, 0.92f, 1};
  float intensity = 1;
  Color ambient{0.42f, 0.45f, 0.52f, 1};
  static void describe(ClassBuilder<Light>& c);

  LightInfo info() const;
};

}  // namespace zr
