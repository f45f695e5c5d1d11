#include "passengers/startrun.h"

#include <algorithm>

#include "gameplay/AnimParams.h"
#include "gameplay/MovePosition.h"
#include "gameplay/Operations.h"
#include "gameplay/Tags.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/vehicle_controller.h"

namespace zorvo {

bool startrun::walking = false;

void startrun::describe(zr::ClassBuilder<startrun>& c) {
  c.field("target", &startrun::target)
      .field("startpoint", &startrun::startpoint)
      .field("endpoint", &startrun::endpoint)
      .field("speed", &startrun::speed)
      .field("walkrun", &startrun::walkrun)
      .field("Rickshaw", &startrun::Rickshaw)
      .field("parkingtrigger", &startrun::parkingtrigger)
      .field("Passengerinfopanel", &startrun::Passengerinfopanel)
      .field("runaway", &startrun::runaway);
  c.op(ops::IdleSit, &startrun::IdleSit);
}

zr::Animator* startrun::animator() {
  zr::Animator* a = anim_.get();
  if (a && a->object().active()) return a;
  a = object().get<zr::Animator>();
  if (!a) a = object().get_in_children<zr::Animator>();
  anim_ = a;
  return a;
}

void startrun::start() {
  if (walkrun) walking = true;
  if (auto* vc = engine().find<zr::VehicleController>()) Rickshaw = &vc->object();
  if (auto* marker = engine().find<MovePosition>()) {
    target = &marker->object();
    endpoint = &marker->object();
  }
}

void startrun::fixed_update() {
  if (!walking) return;
  // Played again every step, but a walk already playing strides on: restarting it each
  // step would freeze the figure in its first stride.
  if (auto* a = animator(); a && !a->is_in_state(anim::Walk)) a->play(anim::Walk);
  zr::Object* walker = startpoint.get();
  if (!walker) return;
  if (zr::Object* t = target.get()) walker->look_at(t->position());
  if (zr::Object* e = endpoint.get()) {
    // The same share of the remaining way each step: the walker slows as it nears the marker.
    const float c = std::clamp(speed * engine().delta_time(), 0.0f, 1.0f);
    const zr::Vec3 p = walker->position();
    walker->set_position(p + (e->position() - p) * c);
  }
}

void startrun::on_trigger_enter(zr::Collider& other) {
  const char* state = nullptr;
  if (other.object().compare_tag(tags::LeftDoor)) state = "EnterRickshawL";
  else if (other.object().compare_tag(tags::RightDoor)) state = "EnterRickshawR";
  if (!state) return;
  walkrun = false;
  walking = false;
  if (auto* a = animator()) a->play(state);
  if (zr::Object* walker = startpoint.get(); walker && Rickshaw) walker->set_parent(Rickshaw.get(), true);
  invoke(ops::IdleSit, 0.5f);
}

void startrun::IdleSit() {
  if (zr::Object* panel = Passengerinfopanel.get()) panel->set_active(true);
  if (PickupMarker* p = parkingtrigger.get()) p->Wait();
  // The vehicle stood frozen since the marker caught it: give it back to the player.
  if (PickupMarker* marker = PickupMarker::instance.get())
    if (zr::Object* vehicle = marker->followed_vehicle())
      if (auto* body = vehicle->get<zr::Rigidbody>()) body->set_kinematic(false);
}

}  // namespace zorvo
