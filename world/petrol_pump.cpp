/*
 * Stops the player's vehicle at a pump and starts the refuelling scene. Entry hides the camera and
 * controls, freezes the body, records the vehicle, moves it to its stand and shows the cut scene,
 * whose release later reads the recorded vehicle to unfreeze it.
 */
#include "world/petrol_pump.h"

#include "gameplay/Tags.h"
#include "gameplay/Zorvo_GameManager.h"
#include "gameplay/fare_session.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace zorvo {

zr::Handle<petrol_pump> petrol_pump::inst;

zr::Object* entering_player(zr::Collider& other) {
  if (other.object().compare_tag(tags::Player)) return &other.object();
  if (zr::Rigidbody* body = other.attached_rigidbody())
    if (body->object().compare_tag(tags::Player)) return &body->object();
  return nullptr;
}

void petrol_pump::describe(zr::ClassBuilder<petrol_pump>& c) {
  c.field("cutscene", &petrol_pump::cutscene)
      .field("particles", &petrol_pump::particles)
      .field("player", &petrol_pump::player)
      .field("cube", &petrol_pump::cube)
      .field("pos", &petrol_pump::pos);
}

void petrol_pump::start() { inst = this; }

void petrol_pump::on_trigger_enter(zr::Collider& other) {
  zr::Object* vehicle = entering_player(other);
  if (!vehicle) return;
  if (Zorvo_GameManager* m = FareSession::of(engine()).manager()) {
    if (zr::Object* cam = m->VehicleCamera.get()) cam->set_active(false);
    // Hiding the controls disables the driving buttons, which drops their inputs.
    if (zr::Object* controls = m->VehicleControls.get()) controls->set_active(false);
  }
  // Kinematic before the move, so that leftover speed and forces do not carry the vehicle off the
  // spot it is placed on below.
  if (auto* body = vehicle->get<zr::Rigidbody>()) body->set_kinematic(true);
  player = vehicle;
  // Without a stand set, the vehicle stays frozen where it entered.
  if (zr::Object* at = pos.get()) {
    vehicle->set_position(at->position());
    vehicle->set_rotation(at->rotation());
  }
  if (zr::Object* o = cutscene.get()) o->set_active(true);
  if (zr::Object* o = particles.get()) o->set_active(false);
  if (zr::Object* o = cube.get()) o->set_active(false);
}

}  // namespace zorvo
