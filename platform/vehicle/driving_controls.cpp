/*
 * Reads a driving control by casting the referenced object's components until one proves to be a
 * DrivingButton.
 */
#include "platform/vehicle/driving_controls.h"

namespace zr {

float DrivingControls::input_of(const Handle<Object>& button) {
  Object* o = button.get();
  if (!o) return 0;
  for (const auto& c : o->components())
    if (auto* b = dynamic_cast<const DrivingButton*>(c.get())) return b->input();
  return 0;
}

}  // namespace zr
