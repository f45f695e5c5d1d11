#pragma once
// A passenger whose boarding is finished by scene content (animation events, event
// lists) and by touching the seat trigger.
#include "platform/core/component.h"

namespace zr {
class Animator;
}

namespace zorvo {

class PassangerHandler : public zr::Component {
 public:
  ZR_COMPONENT(PassangerHandler);
  static void describe(zr::ClassBuilder<PassangerHandler>& c);

  // The handler created last.
  static zr::Handle<PassangerHandler> instance;

  zr::Handle<zr::Object> DropPoint;  // kept for the scene; nothing reads it
  zr::Handle<zr::Animator> Anim;

  void awake() override;
  void on_trigger_enter(zr::Collider& other) override;

  void SitPoint(int32_t state);
  void Move(int32_t state);
  void Testingstates(float state);
  void TestingBool(bool state);
  void ChildPoint();

 private:
  zr::Routine waiting();
};

}  // namespace zorvo
