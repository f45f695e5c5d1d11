/*
 * Reacts to the zones the vehicle drives into: lift zones shift it at once, stunt zones switch
 * between the chase camera and a stunt view. The flag checker carries the state: start_stunt sets
 * it, late_update moves the camera while it holds, and end_stunt clears it. The view eases from
 * its own stored position, which is seeded from the camera when a stunt begins.
 */
#include "world/player_Car.h"

#include <algorithm>

#include "gameplay/Tags.h"
#include "gameplay/Zorvo_GameManager.h"
#include "gameplay/fare_session.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/vehicle/follow_camera.h"
#include "platform/vehicle/smooth_follow_camera.h"

namespace zorvo {

namespace {
constexpr float kOnesecWait = 0.65f;

zr::Object* vehicle_camera(zr::Engine& engine) {
  Zorvo_GameManager* m = FareSession::of(engine).manager();
  return m ? m->VehicleCamera.get() : nullptr;
}

void set_cameras(zr::Engine& engine, bool follow, bool smooth) {
  zr::Object* cam = vehicle_camera(engine);
  if (!cam) return;
  if (auto* f = cam->get<zr::FollowCamera>()) f->set_enabled(follow);
  if (auto* s = cam->get<zr::SmoothFollowCamera>()) s->set_enabled(smooth);
}
}  // namespace

void player_Car::describe(zr::ClassBuilder<player_Car>& c) {
  c.field("switcher", &player_Car::switcher)
      .field("checker", &player_Car::checker)
      .field("stunt_point_One", &player_Car::stunt_point_One)
      .op("Onesec", &player_Car::Onesec)
      .op("Onesec1", &player_Car::Onesec1)
      .op("Onesec2", &player_Car::Onesec2);
}

void player_Car::start() {
  checker = false;
  switcher = 0;
}

void player_Car::on_enable() {
  // behind_the_cameras switches this component off and on in mid-stunt; without this return that
  // would clear checker and stop the stunt view at once.
  if (rejoining_) return;
  checker = false;
  switcher = 0;
}

void player_Car::on_trigger_enter(zr::Collider& other) {
  const zr::Object& zone = other.object();
  zr::Object& self = object();
  if (zone.compare_tag(tags::start_stunt)) start_stunt();
  if (zone.compare_tag(tags::End_stunt)) end_stunt();
  if (zone.compare_tag(tags::CarThoraAgy)) self.set_position(self.position() + zr::Vec3(0, 20, 0));
  if (zone.compare_tag(tags::CarThoraAgyNew)) self.set_position(self.position() + zr::Vec3(0, 180, 0));
  if (zone.compare_tag(tags::CarThorwOperAgy)) {
    self.set_position(self.position() + zr::Vec3(0, 60, 0));
    self.set_position(self.position() + zr::Vec3(5, 0, 0));
  }
}

void player_Car::start_stunt() {
  set_cameras(engine(), false, true);
  // Seeded only on the way into a stunt: a second start zone during one must not make the view
  // jump to a pose a chase camera wrote.
  if (!checker)
    if (zr::Object* cam = vehicle_camera(engine())) view_position_ = cam->position();
  checker = true;
  engine().set_time_scale(kStuntTimeScale);
  behind_the_cameras();
}

void player_Car::end_stunt() {
  set_cameras(engine(), true, false);
  checker = false;
  // Runs 0, 1, 2 and back to 0 at the third stunt end.
  switcher = (switcher + 1) % 3;
  engine().set_time_scale(1);
}

// After-frame calls run in the order their components were enabled; going off and on
// again puts this one after the smooth-follow camera just enabled. Fields stay as they are.
void player_Car::behind_the_cameras() {
  rejoining_ = true;
  set_enabled(false);
  set_enabled(true);
  rejoining_ = false;
}

void player_Car::late_update() {
  if (!checker) return;
  zr::Object* cam = vehicle_camera(engine());
  zr::Object* point = stunt_point_One.get();
  if (!cam || !point) return;
  // Closes a share of the gap per frame: at 0.02 s f is 0.06, so a gap of 10 units shrinks to 9.4.
  // From a third of a second up, the clamp makes f 1 and the camera lands on the point instead of
  // overshooting it.
  const float f = std::clamp(engine().delta_time() * 3.0f, 0.0f, 1.0f);
  view_position_ += (point->position() - view_position_) * f;
  cam->set_position(view_position_);
  cam->look_at(object().position());
}

void player_Car::Onesec() { start_routine(set_switcher_after_wait(1, &player_Car::Onesec1)); }
void player_Car::Onesec1() { start_routine(set_switcher_after_wait(2, &player_Car::Onesec2)); }
void player_Car::Onesec2() { start_routine(set_switcher_after_wait(0, nullptr)); }

// The wait comes before the write, so a chain begun by Onesec writes 1 after about 0.65 s, 2 after
// 1.3 s and 0 after 1.95 s. A null next ends it.
zr::Routine player_Car::set_switcher_after_wait(int32_t value, void (player_Car::*next)()) {
  co_await zr::wait_seconds(kOnesecWait);
  switcher = value;
  if (next) (this->*next)();
}

}  // namespace zorvo
