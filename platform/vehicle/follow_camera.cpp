#include "platform/core/engine.h"
#include "platform/vehicle/follow_camera.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "platform/physics/bt_convert.h"
#include "platform/physics/bt_world.h"
#include "platform/physics/physics_world.h"

namespace zr {

ChasePose chase_pose(const Object& target, float distance, float height, Vec3 look_offset) {
  Vec3 heading = target.forward();
  heading.y = 0;
  const float len = glm::length(heading);
  // Pointing straight up or down: keep looking along world forward rather than divide by 0.
  heading = len > 1e-4f ? heading / len : Vec3(0, 0, 1);
  ChasePose p;
  p.look_at = target.position() + look_offset;
  p.position = target.position() - heading * distance + Vec3(0, height, 0);
  return p;
}

Vec3 clear_camera_position(Engine& engine, Vec3 from, Vec3 want, float radius) {
  PhysicsWorld* world = engine.system<PhysicsWorld>();
  const Vec3 way = want - from;
  const float len = glm::length(way);
  if (!world || !(len > 1e-3f) || !(radius > 0)) return want;
  world->sync();
  btSphereShape sphere(radius);
  const btTransform start(btQuaternion::getIdentity(), to_bt(from));
  const btTransform end(btQuaternion::getIdentity(), to_bt(want));
  btCollisionWorld::ClosestConvexResultCallback hit(start.getOrigin(), end.getOrigin());
  // Buildings and street furniture only: traffic and the vehicle itself would make the
  // view jump about.
  hit.m_collisionFilterGroup = group::kAll;
  hit.m_collisionFilterMask = group::kStatic;
  world->bt().world().convexSweepTest(&sphere, start, end, hit);
  if (!hit.hasHit()) return want;
  return from + way * std::clamp(hit.m_closestHitFraction, 0.0f, 1.0f);
}

void FollowCamera::late_update() {
  // The followed vehicle is made at run time, so an unset target means the engine's focus.
  if (!target) target = Handle<Object>(engine().focus());
  Object* t = target.get();
  if (!t) return;
  const ChasePose p = chase_pose(*t, distance, height, look_offset);
  object().set_position(clear_camera_position(engine(), p.look_at, p.position, clearance));
  object().look_at(p.look_at);
}

}  // namespace zr
