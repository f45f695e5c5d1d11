#include "platform/vehicle/vehicle_controller.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/physics/bt_convert.h"
#include "platform/physics/bt_world.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/device_tilt.h"

namespace zr {

bool VehicleController::mydrift = false;

namespace {
// Wheels feel only solid ground: triggers and the vehicle's own body are skipped.
struct WheelRays final : btVehicleRaycaster {
  BtWorld* world = nullptr;
  const btCollisionObject* self = nullptr;
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    const btVector3 d = to - from;
    const float len = d.length();
    RayHit hit;
    if (len <= 0 || !world->raycast(to_glm(from), to_glm(d), len, group::kSolid, &hit, self)) return nullptr;
    result.m_hitPointInWorld = to_bt(hit.point);
    result.m_hitNormalInWorld = to_bt(hit.normal);
    result.m_distFraction = hit.distance / len;
    return const_cast<btCollisionObject*>(hit.object);
  }
};

constexpr float kMsToKmh = 3.6f;
}  // namespace

VehicleController::VehicleController() = default;
VehicleController::~VehicleController() { destroy_vehicle(); }

Rigidbody* VehicleController::body() const { return object().get<Rigidbody>(); }

void VehicleController::set_control(bool has_control) { control_ = has_control; }

float VehicleController::speed_kmh() const {
  Rigidbody* rb = body();
  return rb ? glm::length(rb->velocity()) * kMsToKmh : 0.0f;
}

float VehicleController::forward_speed_kmh() const {
  Rigidbody* rb = body();
  return rb ? glm::dot(rb->velocity(), object().forward()) * kMsToKmh : 0.0f;
}

float VehicleController::wheelbase() const {
  float front = 0, rear = 0;
  int nf = 0, nr = 0;
  const Object& self = object();
  const Quat inv = glm::inverse(self.rotation());
  auto add = [&](const Handle<Object>& h, bool is_front) {
    const Object* o = h.get();
    if (!o) return;
    const float z = (inv * (o->position() - self.position())).z;
    (is_front ? front : rear) += z;
    ++(is_front ? nf : nr);
  };
  add(front_left, true);
  add(front_right, true);
  add(rear_left, false);
  add(rear_right, false);
  if (nf == 0 || nr == 0) return 2.0f;  // a sketch of a vehicle: a plain car's
  return std::max(0.5f, front / nf - rear / nr);
}

int VehicleController::wheel_count() const { return vehicle_ ? vehicle_->getNumWheels() : 0; }

int VehicleController::wheels_on_ground() const {
  int n = 0;
  for (int i = 0; i < wheel_count(); ++i) n += vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact ? 1 : 0;
  return n;
}

void VehicleController::on_enable() {}
void VehicleController::on_disable() { destroy_vehicle(); }

void VehicleController::rebuild() { destroy_vehicle(); }

void VehicleController::destroy_vehicle() {
  if (world_) world_->remove_listener(this);
  world_ = nullptr;
  vehicle_.reset();
  raycaster_.reset();
  chassis_ = nullptr;
  wheels_.clear();
}

bool VehicleController::ensure_vehicle() {
  Rigidbody* rb = body();
  if (!rb || !rb->in_world()) {
    destroy_vehicle();
    return false;
  }
  if (vehicle_ && chassis_ == rb->bt_body()) return true;
  destroy_vehicle();

  // The body carries the tuning's mass and (low) centre of mass.
  rb->mass = tuning.mass;
  rb->center_of_mass = tuning.center_of_mass;
  rb->drag = tuning.linear_drag;
  rb->angular_drag = tuning.angular_drag;

  PhysicsWorld& world = PhysicsWorld::of(engine());
  auto rays = std::make_unique<WheelRays>();
  rays->world = &world.bt();
  rays->self = rb->bt_body();
  raycaster_ = std::move(rays);
  btRaycastVehicle::btVehicleTuning vt;
  vehicle_ = std::make_unique<btRaycastVehicle>(vt, rb->bt_body(), raycaster_.get());
  vehicle_->setCoordinateSystem(0, 1, 2);  // right x, up y, forward z, as our objects
  chassis_ = rb->bt_body();

  const Object& self = object();
  const btTransform frame = to_bt(self.position() + self.rotation() * tuning.center_of_mass, self.rotation());
  const btTransform inv = frame.inverse();
  const Wheel order[] = {{front_left, true}, {front_right, true}, {rear_left, false}, {rear_right, false}};
  for (const Wheel& w : order) {
    Object* o = w.object.get();
    if (!o) continue;
    // The wheel object marks where the wheel sits at rest; the suspension hangs above it.
    const btVector3 at = inv * to_bt(o->position());
    const btVector3 connection = at + btVector3(0, tuning.suspension_rest_length, 0);
    btWheelInfo& info = vehicle_->addWheel(connection, btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                           tuning.suspension_rest_length, tuning.wheel_radius, vt, w.front);
    info.m_suspensionStiffness = tuning.suspension_stiffness;
    info.m_wheelsDampingCompression = tuning.suspension_compression;
    info.m_wheelsDampingRelaxation = tuning.suspension_relaxation;
    info.m_maxSuspensionTravelCm = tuning.suspension_travel * 100.0f;
    info.m_maxSuspensionForce = tuning.max_suspension_force;
    info.m_frictionSlip = tuning.grip;
    info.m_rollInfluence = tuning.roll_influence;
    wheels_.push_back(w);
  }
  // Stepped by hand before Bullet integrates (not as a Bullet action, which runs after):
  // the suspension then holds the body within the same step and its velocity reads true.
  world_ = &world;
  world.add_listener(this);
  return true;
}

void VehicleController::read_buttons() {
  DrivingControls* dc = controls_.get();
  if (!dc || !dc->active_and_enabled()) {
    dc = engine().find<DrivingControls>();
    controls_ = Handle<DrivingControls>(dc);
  }
  if (!dc) {
    throttle_input = brake_input = steer_input = handbrake_input = boost_input = 0;
    return;
  }
  throttle_input = DrivingControls::input_of(dc->gas);
  brake_input = DrivingControls::input_of(dc->brake);
  steer_input = DrivingControls::input_of(dc->right) - DrivingControls::input_of(dc->left);
  if (vehicle_settings().tilt_steering)
    if (const DeviceTilt* t = DeviceTilt::find(engine())) steer_input = std::clamp(steer_input + t->tilt, -1.0f, 1.0f);
  handbrake_input = DrivingControls::input_of(dc->handbrake);
  boost_input = DrivingControls::input_of(dc->boost);
}

void VehicleController::update() {
  if (control_) {
    read_buttons();
  } else {
    // Held where it is; steering stays as it was.
    throttle_input = 0;
    brake_input = 0;
    handbrake_input = 1;
    boost_input = 1;
  }
  if (mydrift) {
    control_ = false;
    throttle_input = brake_input = steer_input = handbrake_input = boost_input = 0.5f;
    mydrift = false;
  }
}

void VehicleController::fixed_update() {
  if (!ensure_vehicle()) return;
  const float dt = engine().time().fixed_delta_time;
  // Steering eases in and out over steer_time whatever the device, so a key tap is a
  // nudge and a held key a smooth turn-in; the lock itself follows the speed.
  const float wanted = std::clamp(steer_input * vehicle_settings().steer_sensitivity, -1.0f, 1.0f);
  const float ramp = tuning.steer_time > 0 ? dt / tuning.steer_time : 1.0f;
  steer_ramped_ = approach(steer_ramped_, std::isfinite(wanted) ? wanted : 0.0f, ramp);
  const DriveCommand cmd = drive_command({throttle_input, brake_input, steer_ramped_, handbrake_input, boost_input},
                                         forward_speed_kmh(), tuning, wheelbase());
  steer_angle_ = cmd.steer_angle;

  int rear = 0;
  for (const Wheel& w : wheels_) rear += w.front ? 0 : 1;
  const int n = static_cast<int>(wheels_.size());
  const int driven = rear > 0 ? rear : n;
  for (int i = 0; i < n; ++i) {
    const Wheel& w = wheels_[i];
    const bool drives = rear > 0 ? !w.front : true;
    float engine_force = drives ? cmd.engine_force / driven : 0.0f;
    // Bullet takes the brake as the most impulse a wheel may take off its rolling speed per step.
    float brake = cmd.brake_force / n * dt;
    if (!w.front && cmd.handbrake_force > 0) {
      engine_force = 0;  // a locked wheel does not drive
      brake = std::max(brake, cmd.handbrake_force / rear * dt);
    }
    vehicle_->applyEngineForce(engine_force, i);
    vehicle_->setBrake(brake, i);
    vehicle_->setSteeringValue(w.front ? glm::radians(steer_angle_) : 0.0f, i);
  }
  hold_to_line(dt);
}

void VehicleController::hold_to_line(float dt) {
  // Bullet's tyres let a three-wheeler wander off a straight line under power; pull the
  // turn rate towards the one the front wheel's angle makes (v tan(angle) / wheelbase).
  Rigidbody* rb = body();
  if (!rb || rb->is_kinematic || tuning.yaw_assist <= 0 || handbrake_input > 0.1f || wheels_on_ground() < 2) return;
  const Vec3 up = object().up();
  const Vec3 w = rb->angular_velocity();
  const float yaw = glm::dot(w, up);
  const float v = forward_speed_kmh() / kMsToKmh;
  const float want = v * std::tan(glm::radians(steer_angle_)) / wheelbase();
  const float share = std::min(1.0f, tuning.yaw_assist * dt);
  if (std::isfinite(want) && std::isfinite(yaw)) rb->set_angular_velocity(w + up * ((want - yaw) * share));
}

void VehicleController::before_physics_step(float dt) {
  Rigidbody* rb = body();
  if (vehicle_ && rb && rb->in_world() && !rb->is_kinematic) vehicle_->updateVehicle(dt);
}

void VehicleController::late_update() { place_wheels(); }

void VehicleController::place_wheels() {
  if (!vehicle_) return;
  for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
    Object* o = wheels_[i].object.get();
    if (!o) continue;
    // Placing the wheel resets Bullet's contact record; keep what the last step found.
    const btWheelInfo::RaycastInfo found = vehicle_->getWheelInfo(i).m_raycastInfo;
    vehicle_->updateWheelTransform(i, true);
    vehicle_->getWheelInfo(i).m_raycastInfo = found;
    const btTransform& t = vehicle_->getWheelInfo(i).m_worldTransform;
    o->set_position(to_glm(t.getOrigin()));
    o->set_rotation(to_glm(t.getRotation()));
  }
}

}  // namespace zr
