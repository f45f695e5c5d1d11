#pragma once
// What the two showroom cameras share: a turn around the vertical line through the
// showroom vehicle, idling slowly, following a drag, zooming in while the pointer is held.
#include "platform/core/component.h"

namespace zorvo::fe {

struct ShowroomTurn {
  float held_fov_min;   // field of view clamp while held
  float held_target;    // target field of view while held
  float idle_target;    // target field of view otherwise
  int turns_while_held; // how many times the turn is applied in a held frame
};

// One frame of the showroom turn on `self`; x is the turn rate, kept between frames.
void showroom_frame(zr::Component& self, const zr::Handle<zr::Object>& vehicleRoot, float cameraRotateSpeed, float& x,
                    const ShowroomTurn& how);

}  // namespace zorvo::fe
