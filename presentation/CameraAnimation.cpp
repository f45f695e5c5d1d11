/*
 * Copies this object's position and rotation onto the camera, then parents it here so later
 * movement carries it along.
 */
#include "presentation/CameraAnimation.h"

namespace zorvo {

void CameraAnimation::describe(zr::ClassBuilder<CameraAnimation>& c) {
  c.field("ThisCamera", &CameraAnimation::ThisCamera);
  c.op("CameraAnim", &CameraAnimation::CameraAnim);
}

void CameraAnimation::CameraAnim() {
  zr::Object* cam = ThisCamera.get();
  // An object cannot become its own parent.
  if (!cam || cam == &object()) return;
  cam->set_position(object().position());
  cam->set_rotation(object().rotation());
  cam->set_parent(&object(), true);
}

}  // namespace zorvo
