#pragma once
// The end of a scene-laid trip: the player's vehicle entering it hands over to the final
// camera, takes the controls away, shows the celebration and completes the level 7 s later.
#include "platform/core/component.h"

namespace zorvo {

class DestinationPoint : public zr::Component {
 public:
  ZR_COMPONENT(DestinationPoint);

  zr::Handle<zr::Object> finalCam;
  zr::Handle<zr::Object> shashka;
  zr::Handle<zr::Object> Particlesnewwaly;
  zr::Handle<zr::Object> winsound;

  static void describe(zr::ClassBuilder<DestinationPoint>& c);

  void on_trigger_enter(zr::Collider& other) override;

 private:
  zr::Routine completed();
};

}  // namespace zorvo
