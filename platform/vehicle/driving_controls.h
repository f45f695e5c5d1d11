#pragma once
// The set of driving buttons of the driving screen. Each reference names an object whose
// first DrivingButton component gives that control's input; a missing one reads 0.
#include "platform/core/component.h"
#include "platform/vehicle/driving_button.h"

namespace zr {

class DrivingControls final : public Component {
 public:
  ZR_COMPONENT(DrivingControls);
  Handle<Object> gas, brake, left, right, handbrake, boost;

  static void describe(ClassBuilder<DrivingControls>& c) {
    c.field("gas", &DrivingControls::gas)
        .field("brake", &DrivingControls::brake)
        .field("left", &DrivingControls::left)
        .field("right", &DrivingControls::right)
        .field("handbrake", &DrivingControls::handbrake)
        .field("boost", &DrivingControls::boost);
  }

  // The input of the first DrivingButton on the object, 0 when there is none.
  static float input_of(const Handle<Object>& button);
};

}  // namespace zr
