/*
 * Turns scene events into animator values on the passenger's own object, and runs two delayed
 * actions as routines. ActiveObject and its routine share newobject, while waitAnim passes its
 * delay straight to its routine and holds the waypoint mover alongside.
 */
#include "passengers/PassangerCutScene.h"

#include "gameplay/AnimParams.h"
#include "platform/anim/animator.h"
#include "platform/nav/waypoint_mover.h"

namespace zorvo {

void PassangerCutScene::describe(zr::ClassBuilder<PassangerCutScene>& c) {
  c.op("HandCall", &PassangerCutScene::HandCall)
      .op("Sitting", &PassangerCutScene::Sitting)
      .op("Vertical", &PassangerCutScene::Vertical)
      .op("ActiveObject", &PassangerCutScene::ActiveObject)
      .op("waitAnim", &PassangerCutScene::waitAnim);
}

void PassangerCutScene::HandCall(bool State) {
  if (auto* a = object().get<zr::Animator>()) a->set_bool(anim::HandCall, State);
}

void PassangerCutScene::Sitting(bool State) {
  if (auto* a = object().get<zr::Animator>()) a->set_bool(anim::SitCar, State);
}

void PassangerCutScene::Vertical(float State) {
  if (auto* a = object().get<zr::Animator>()) a->set_float(anim::Vertical, State);
}

void PassangerCutScene::ActiveObject(zr::Object* Activeobject) {
  // Starting the routine before the field is set works because the routine reads newobject only
  // after its 5 s wait. For the same reason a second call within that time redirects the first one
  // too.
  start_routine(Activateobjcet());
  newobject = Activeobject;
}

zr::Routine PassangerCutScene::Activateobjcet() {
  co_await zr::wait_seconds(5);
  if (zr::Object* o = newobject.get()) o->set_active(true);
}

// The hold is 5 s whatever the argument: with time = 5 the walk and its animation resume together,
// with time = 3 the animation starts 2 s earlier.
void PassangerCutScene::waitAnim(float time) {
  start_routine(StartAnimAgain(time));
  if (auto* m = object().get<zr::WaypointMover>()) m->pause(5);
}

zr::Routine PassangerCutScene::StartAnimAgain(float time) {
  co_await zr::wait_seconds(time);
  Vertical(0.2f);
}

}  // namespace zorvo
