#pragma once
// Hands a camera to an animated object: the camera snaps onto it and rides along.
#include "platform/core/component.h"

namespace zorvo {

class CameraAnimation : public zr::Component {
 public:
  ZR_COMPONENT(CameraAnimation);
  static void describe(zr::ClassBuilder<CameraAnimation>& c);

  zr::Handle<zr::Object> ThisCamera;

  void CameraAnim();
};

}  // namespace zorvo
