#pragma once
// A staged passenger that animation and waypoint events drive: animator values, an object
// switched on five seconds later, and a short hold of its walk.
#include "platform/core/component.h"

namespace zorvo {

class PassangerCutScene : public zr::Component {
 public:
  ZR_COMPONENT(PassangerCutScene);
  static void describe(zr::ClassBuilder<PassangerCutScene>& c);

  void HandCall(bool State);
  void Sitting(bool State);
  void Vertical(float State);
  // Five seconds later activates whatever object the latest call named.
  void ActiveObject(zr::Object* Activeobject);
  // Holds the walk for 5 s and takes up the walking animation after `time` seconds.
  void waitAnim(float time);

 private:
  zr::Routine Activateobjcet();
  zr::Routine StartAnimAgain(float time);

  zr::Handle<zr::Object> newobject;
};

}  // namespace zorvo
