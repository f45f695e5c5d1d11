/*
 * Runs a pick-up in two steps: the trigger switches the passenger's components, makes the
 * vehicle's body kinematic and swaps the scene objects, and a later call to Wait hides the
 * passenger. The vehicle it freezes is the target of the follow camera on Car, not the object that
 * entered, so the freeze depends on Car being set.
 */
#include "world/ParkingTrigger.h"

#include "gameplay/Tags.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/follow_camera.h"

namespace zorvo {

int32_t ParkingTrigger::checkcharacter = 0;

void ParkingTrigger::describe(zr::ClassBuilder<ParkingTrigger>& c) {
  c.field("Passenger", &ParkingTrigger::Passenger)
      .field("Dummy", &ParkingTrigger::Dummy)
      .field("Destination", &ParkingTrigger::Destination)
      .field("Car", &ParkingTrigger::Car)
      .field("pathgenerator", &ParkingTrigger::pathgenerator)
      .field("charactervalue", &ParkingTrigger::charactervalue)
      .op("Wait", &ParkingTrigger::Wait);
}

void ParkingTrigger::start() { instance = this; }

// No Car, no camera component on it and no target all give nullptr, and the trigger then skips the
// freeze but still does the rest.
zr::Object* ParkingTrigger::followed_vehicle() const {
  zr::Object* car = Car.get();
  if (!car) return nullptr;
  auto* cam = car->get<zr::FollowCamera>();
  return cam ? cam->target.get() : nullptr;
}

void ParkingTrigger::on_trigger_enter(zr::Collider& other) {
  if (!other.object().compare_tag(tags::Player)) return;
  if (zr::Object* p = Passenger.get()) {
    if (auto* walker = p->get<DoorWalker>()) walker->set_enabled(true);
    if (auto* look = p->get<RickshawWatcher>()) look->set_enabled(false);
    if (auto* audio = p->get<zr::AudioSource>()) audio->set_enabled(false);
  }
  if (zr::Object* vehicle = followed_vehicle())
    if (auto* rb = vehicle->get<zr::Rigidbody>()) rb->set_kinematic(true);
  if (zr::Object* path = pathgenerator.get()) path->set_active(true);
  object().set_active(false);
  if (zr::Object* dest = Destination.get()) dest->set_active(true);
  // Static, so the value is shared by the markers and outlasts this one being hidden; the latest
  // pick-up overwrites it.
  checkcharacter = charactervalue;
}

void ParkingTrigger::Wait() {
  if (zr::Object* p = Passenger.get()) p->set_active(false);
}

}  // namespace zorvo
