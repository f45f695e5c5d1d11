#include "platform/physics/collider.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace zr {

Collider::Collider() = default;

Collider::~Collider() {
  // Normally on_disable has taken it out already; a collider never enabled was never in.
  if (world_) world_->remove_collider(*this);
}

Rigidbody* Collider::attached_rigidbody() const { return body_.get(); }

void Collider::on_enable() { PhysicsWorld::of(engine()).add_collider(*this); }

void Collider::on_disable() {
  if (world_) world_->remove_collider(*this);
}

void Collider::refresh() {
  if (world_) world_->mark_dirty(*this);
}

}  // namespace zr
