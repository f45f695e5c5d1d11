#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/physics/bt_convert.h"
#include "platform/physics/bt_world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace zr {

namespace {
// Bullet's user index says what the user pointer is.
constexpr int kTagCollider = 1;
constexpr int kTagBody = 2;

// Holds no scale, because build hands the object's scale to make_shape instead.
struct Pose {
  Vec3 position;
  Quat rotation;
};

// Where a collider's shape sits: its object's pose moved by the (scaled) centre.
Pose collider_pose(const Collider& c, const Mat4& world) {
  Pose p;
  p.position = Vec3(world * Vec4(c.center, 1.0f));
  // Dividing each column by its length strips the scale, so quat_cast gets unit axes: (0, 0, 2)
  // becomes (0, 0, 1). An axis scaled to zero falls back to its plain unit axis instead of
  // dividing by zero.
  glm::mat3 basis(world);
  for (int i = 0; i < 3; ++i) {
    const float len = glm::length(basis[i]);
    basis[i] = len > 0 ? basis[i] / len : Vec3(i == 0, i == 1, i == 2);
  }
  p.rotation = glm::normalize(glm::quat_cast(basis));
  return p;
}

// Bullet places a body by its centre of mass, so the object's position is moved by the rotated
// offset. Position (1, 0, 0) without rotation and com (0, 2, 0) give a frame at (1, 2, 0).
btTransform body_frame(const Object& o, Vec3 com) {
  const Quat r = o.rotation();
  return to_bt(o.position() + r * com, r);
}

// Handles whose target is gone are dropped as well, so passing null sweeps out just the dead ones.
template <class T>
void erase_handle(std::vector<Handle<T>>& v, const T* t) {
  v.erase(std::remove_if(v.begin(), v.end(), [t](const Handle<T>& h) { return !h || h.get() == t; }), v.end());
}
}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), bt_(std::make_unique<BtWorld>()) {}
PhysicsWorld::~PhysicsWorld() {
  // The engine tears the scene down before its systems, so normally nothing is left.
  // Whatever is left is cut loose so it never points at a dead world.
  for (auto& [serial, c] : live_) {
    if (c->in_world_ && c->own_) bt_->remove(c->own_.get());
    c->in_world_ = false;
    c->world_ = nullptr;
    c->serial_ = 0;
  }
  for (Rigidbody* b : bodies_) {
    if (b->in_world_) bt_->remove(b->body_.get());
    b->in_world_ = false;
    b->world_ = nullptr;
  }
}

PhysicsWorld& PhysicsWorld::of(Engine& engine) {
  if (auto* w = engine.system<PhysicsWorld>()) return *w;
  return *engine.add_system(std::make_unique<PhysicsWorld>(engine));
}

Vec3 PhysicsWorld::gravity() const { return bt_->gravity(); }

void PhysicsWorld::set_gravity(Vec3 g) {
  bt_->set_gravity(g);
  for (Rigidbody* b : bodies_) b->apply_settings();
}

void PhysicsWorld::add_listener(StepListener* l) {
  if (std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) listeners_.push_back(l);
}
void PhysicsWorld::remove_listener(StepListener* l) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end());
}

// ---- registration ---------------------------------------------------------------------

void PhysicsWorld::add_collider(Collider& c) {
  if (c.world_) return;
  c.world_ = this;
  // Serials only grow, and 0 means unregistered. A collider that leaves and comes back gets a new
  // one, so it sorts after those that stayed and never matches its old pairs.
  c.serial_ = next_serial_++;
  live_[c.serial_] = &c;
  mark_dirty(c);
}

// Contacts are ended first and detach comes last, because deliver still reads the collider's body
// and velocity. Leaving live_ before any handler runs means find no longer returns it, while
// removed_ lets a running dispatch still name it as the other side.
void PhysicsWorld::remove_collider(Collider& c) {
  if (c.world_ != this) return;
  const uint32_t serial = c.serial_;
  std::vector<ContactEvent> ended;
  tracker_.remove(serial, ended);
  live_.erase(serial);
  removed_[serial] = Handle<Collider>(&c);
  // The collider stays readable (its body too) while the survivors hear of it.
  if (!quiet_) {
    for (const auto& e : ended) {
      const uint32_t other_serial = e.pair.a == serial ? e.pair.b : e.pair.a;
      Collider* other = find(other_serial);
      if (!other) continue;
      // Say pair (3, 8) is being delivered to 3 and its handler removes 3: the other side is 8,
      // which is b, so its exit is put off. If 8 is removed instead, delivery to 3 has already
      // begun and its exit goes out at once.
      if (delivering_ && *delivering_ == e.pair && other_serial == e.pair.b) {
        // The second side has not heard this pair's entry yet: its exit waits for it.
        delivering_ended_ = true;
        delivering_exit_point_ = e.contact;
        continue;
      }
      deliver(ContactPhase::Exit, e.pair.trigger, *other, c, e.contact, other_serial == e.pair.b);
    }
  }
  detach(c);
  c.world_ = nullptr;
  c.serial_ = 0;
}

void PhysicsWorld::mark_dirty(Collider& c) {
  // The flag keeps a collider from being queued twice. Sync clears it just before building.
  if (c.world_ != this || c.dirty_) return;
  c.dirty_ = true;
  dirty_colliders_.emplace_back(&c);
}

void PhysicsWorld::add_body(Rigidbody& b) {
  if (b.world_) return;
  // This must be set before the marking below: mark_dirty ignores a body of another world, and
  // owner_of accepts only bodies registered here.
  b.world_ = this;
  bodies_.push_back(&b);
  // A fresh body starts still where its object is.
  b.body_->setLinearVelocity(btVector3(0, 0, 0));
  b.body_->setAngularVelocity(btVector3(0, 0, 0));
  b.body_->clearForces();
  mark_dirty(b);
  // Colliders below it that were static until now join it.
  for (Collider* c : b.object().get_all_in_children<Collider>()) mark_dirty(*c);
}

void PhysicsWorld::remove_body(Rigidbody& b) {
  if (b.world_ != this) return;
  if (b.in_world_) bt_->remove(b.body_.get());
  b.in_world_ = false;
  b.world_ = nullptr;
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &b), bodies_.end());
  erase_handle(dirty_bodies_, &b);
  b.dirty_ = false;
  // Its colliders fall back to being static (or leave, if they are going too).
  auto release = [this](std::vector<Handle<Collider>>& list) {
    for (auto& h : list)
      if (Collider* c = h.get()) {
        c->body_.reset();
        if (c->in_world_ && c->own_) {
          bt_->remove(c->own_.get());
          c->in_world_ = false;
        }
        mark_dirty(*c);
      }
    list.clear();
  };
  release(b.solids_);
  release(b.carried_triggers_);
  if (b.compound_) {
    while (b.compound_->getNumChildShapes() > 0) b.compound_->removeChildShapeByIndex(b.compound_->getNumChildShapes() - 1);
  }
  b.body_->setCollisionShape(b.placeholder_.get());
}

void PhysicsWorld::mark_dirty(Rigidbody& b) {
  if (b.world_ != this || b.dirty_) return;
  b.dirty_ = true;
  dirty_bodies_.emplace_back(&b);
}

// The search starts at the object itself and goes up, so the nearest registered body wins. A body
// that is not registered here is passed over, not treated as the end of the search.
Rigidbody* PhysicsWorld::owner_of(const Object& o) const {
  for (const Object* p = &o; p; p = p->parent())
    for (const auto& comp : p->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->world_ == this) return rb;
  return nullptr;
}

// ---- building -------------------------------------------------------------------------

void PhysicsWorld::detach(Collider& c) {
  if (c.in_world_ && c.own_) bt_->remove(c.own_.get());
  c.in_world_ = false;
  if (Rigidbody* b = c.body_.get()) {
    // Take the shape out of the compound now: the collider may be freed before the next
    // rebuild, and Bullet must never see its shape after that.
    if (!c.own_ && b->compound_ && c.shape_) b->compound_->removeChildShape(c.shape_.get());
    erase_handle(b->solids_, &c);
    erase_handle(b->carried_triggers_, &c);
    mark_dirty(*b);
  }
  c.body_.reset();
  if (c.poll_index_ != SIZE_MAX) {
    Collider* last = polled_.back();
    polled_[c.poll_index_] = last;
    last->poll_index_ = c.poll_index_;
    polled_.pop_back();
    c.poll_index_ = SIZE_MAX;
    c.object().add_followed(-1);
  }
  c.own_.reset();
  c.shape_.reset();
}

void PhysicsWorld::build(Collider& c) {
  detach(c);
  Rigidbody* owner = owner_of(c.object());
  c.shape_ = c.make_shape(c.object().lossy_scale());
  if (!c.shape_) {
    log_line("Collider on " + c.object().path() + " has no size; it takes no part in physics");
    return;
  }
  if (owner && c.concave()) {
    log_line("Mesh collider on " + c.object().path() + " is under a rigid body; moving meshes are not supported");
    c.shape_.reset();
    return;
  }
  if (owner && !c.is_trigger) {
    c.body_ = Handle<Rigidbody>(owner);
    owner->solids_.emplace_back(&c);
    mark_dirty(*owner);
    return;
  }
  const bool carried = owner != nullptr;
  const bool moves = carried || c.moves_by_transform();
  btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, c.shape_.get());
  c.own_ = std::make_unique<btRigidBody>(ci);
  int flags = c.own_->getCollisionFlags();
  if (c.is_trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (moves) flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
  c.own_->setCollisionFlags(flags);
  c.own_->setUserIndex(kTagCollider);
  c.own_->setUserPointer(&c);
  if (c.is_trigger) {
    c.group_ = moves ? group::kBodyTrigger : group::kStaticTrigger;
  } else {
    c.group_ = moves ? group::kKinematic : group::kStatic;
  }
  if (carried) {
    c.body_ = Handle<Rigidbody>(owner);
    owner->carried_triggers_.emplace_back(&c);
    mark_dirty(*owner);  // the body places its triggers when it is rebuilt
  } else {
    c.last_world_ = c.object().world_matrix();
    c.pose_seen_ = Object::transform_clock();
    const Pose p = collider_pose(c, c.last_world_);
    c.own_->setWorldTransform(to_bt(p.position, p.rotation));
    c.own_->setInterpolationWorldTransform(c.own_->getWorldTransform());
    c.poll_index_ = polled_.size();
    polled_.push_back(&c);
    c.object().add_followed(1);
  }
  bt_->add(c.own_.get(), c.group_);
  c.in_world_ = true;
}

void PhysicsWorld::rebuild(Rigidbody& b) {
  if (b.in_world_) bt_->remove(b.body_.get());
  b.in_world_ = false;
  erase_handle(b.solids_, static_cast<Collider*>(nullptr));
  erase_handle(b.carried_triggers_, static_cast<Collider*>(nullptr));

  const btTransform frame = body_frame(b.object(), b.center_of_mass);
  const btTransform inv = frame.inverse();
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids_.size()));
  for (auto& h : b.solids_) {
    Collider& c = *h;
    const Pose p = collider_pose(c, c.object().world_matrix());
    compound->addChildShape(inv * to_bt(p.position, p.rotation), c.shape_.get());
  }
  const bool solid = compound->getNumChildShapes() > 0;
  b.body_->setCollisionShape(solid ? static_cast<btCollisionShape*>(compound.get()) : b.placeholder_.get());
  b.compound_ = std::move(compound);
  b.body_->setWorldTransform(frame);
  b.body_->setInterpolationWorldTransform(frame);
  b.body_->setUserIndex(kTagBody);
  b.body_->setUserPointer(&b);
  b.applied_mass_ = -1;  // recompute mass and inertia for the new shape
  b.applied_com_ = b.center_of_mass;
  b.applied_kinematic_ = b.is_kinematic;
  b.apply_settings();
  b.group_ = b.is_kinematic ? group::kKinematic : group::kDynamic;
  bt_->add(b.body_.get(), b.group_, solid ? -1 : 0);
  b.in_world_ = true;
  b.written_position_ = b.object().position();
  b.written_rotation_ = b.object().rotation();
  for (auto& h : b.carried_triggers_) {
    Collider& c = *h;
    const Pose p = collider_pose(c, c.object().world_matrix());
    const btTransform local = inv * to_bt(p.position, p.rotation);
    c.local_position_ = to_glm(local.getOrigin());
    c.local_rotation_ = to_glm(local.getRotation());
  }
  place_carried(b);
}

// Carried triggers are placed from the local pose stored by rebuild, not from their own objects,
// so they stay fixed to the body's frame.
void PhysicsWorld::place_carried(Rigidbody& b) {
  const btTransform& frame = b.body_->getWorldTransform();
  for (auto& h : b.carried_triggers_) {
    Collider* c = h.get();
    if (!c || !c->own_) continue;
    c->own_->setWorldTransform(frame * to_bt(c->local_position_, c->local_rotation_));
  }
}

void PhysicsWorld::collect_moved(const Object& o, bool parent_moved) {
  if (!o.followed_below()) return;  // no polled collider in this branch
  // A moved parent changes the world pose of everything below it, so the flag is handed down: when
  // a root moves, a polled grandchild is collected although its own transform is unchanged.
  const bool moved = parent_moved || o.own_transform_changed_since(synced_at_);
  if (!moved && !o.followed_branch_changed_since(synced_at_)) return;
  // Solids and carried triggers have the index SIZE_MAX and fail the range test, since their
  // bodies place them.
  if (moved)
    for (const auto& comp : o.components())
      if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->poll_index_ < polled_.size() && polled_[c->poll_index_] == c)
        moved_.push_back(c);
  for (size_t i = 0; i < o.child_count(); ++i) collect_moved(*o.child(i), moved);
}

void PhysicsWorld::sync() {
  // Nothing to build and nothing moved since the last sync (the camera's query after the
  // step's own sync, a frame without a step): the world is as that sync left it. Bodies
  // still look at their settings, which code changes without a mark.
  if (dirty_colliders_.empty() && dirty_bodies_.empty() && Object::transform_clock() == synced_at_ && synced_at_ != 0) {
    for (Rigidbody* b : bodies_) b->apply_settings();
    if (dirty_bodies_.empty()) return;
  }
  // Colliders first: they decide which body they belong to, which dirties bodies.
  for (size_t i = 0; i < dirty_colliders_.size(); ++i) {
    Collider* c = dirty_colliders_[i].get();
    if (!c || !c->dirty_) continue;
    c->dirty_ = false;
    if (c->world_ == this) build(*c);
  }
  dirty_colliders_.clear();
  for (Rigidbody* b : bodies_) b->apply_settings();
  for (size_t i = 0; i < dirty_bodies_.size(); ++i) {
    Rigidbody* b = dirty_bodies_[i].get();
    if (!b || !b->dirty_) continue;
    b->dirty_ = false;
    if (b->world_ == this) rebuild(*b);
  }
  dirty_bodies_.clear();

  // Follow objects moved by code, animation or navigation. Only branches of the tree where
  // something that holds a polled collider moved since the last sync are walked, so a city
  // that stands still (or only spins its props) costs nothing however big it is; the
  // colliders found are taken in registration order.
  moved_.clear();
  for (const auto& root : engine_.roots()) collect_moved(*root, false);
  synced_at_ = Object::transform_clock();
  std::sort(moved_.begin(), moved_.end(), [](const Collider* a, const Collider* b) { return a->poll_index_ < b->poll_index_; });
  for (Collider* c : moved_) {
    if (c->pose_seen_ && !c->object().transform_changed_since(c->pose_seen_)) continue;
    c->pose_seen_ = Object::transform_clock();
    const Mat4 m = c->object().world_matrix();
    if (m == c->last_world_) continue;
    c->last_world_ = m;
    const Pose p = collider_pose(*c, m);
    c->own_->setWorldTransform(to_bt(p.position, p.rotation));
    if (c->group_ == group::kStatic || c->group_ == group::kStaticTrigger) {
      c->own_->setInterpolationWorldTransform(c->own_->getWorldTransform());
      bt_->world().updateSingleAabb(c->own_.get());
    }
  }
  for (Rigidbody* b : bodies_) {
    if (!b->in_world_) continue;
    if (b->is_kinematic) {
      b->body_->setWorldTransform(body_frame(b->object(), b->center_of_mass));
    } else if (b->object().position() != b->written_position_ || b->object().rotation() != b->written_rotation_) {
      // Someone set the object's pose: the body jumps there and keeps its velocity.
      const btTransform f = body_frame(b->object(), b->center_of_mass);
      b->body_->setWorldTransform(f);
      b->body_->setInterpolationWorldTransform(f);
      b->written_position_ = b->object().position();
      b->written_rotation_ = b->object().rotation();
    }
    place_carried(*b);
  }
}

// The reverse of body_frame: a frame at (1, 2, 0) with centre (0, 2, 0) and no rotation puts the
// object at (1, 0, 0). The written pose is read back from the object because sync compares
// exactly, and rounding in the setters would otherwise look like an outside move.
void PhysicsWorld::write_back(Rigidbody& b) {
  const btTransform& t = b.body_->getWorldTransform();
  const Quat r = to_glm(t.getRotation());
  b.object().set_rotation(r);
  b.object().set_position(to_glm(t.getOrigin()) - r * b.center_of_mass);
  b.written_position_ = b.object().position();
  b.written_rotation_ = b.object().rotation();
}

// ---- stepping and events --------------------------------------------------------------

void PhysicsWorld::physics_step(float dt) {
  quiet_ = false;
  sync();
  for (Rigidbody* b : bodies_) {
    b->pre_step_velocity_ = b->velocity();
    b->pre_step_angular_ = b->angular_velocity();
  }
  for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->before_physics_step(dt);
  bt_->step(dt);
  ++steps_;
  for (Rigidbody* b : bodies_)
    if (b->in_world_ && !b->is_kinematic) write_back(*b);
  for (Rigidbody* b : bodies_)
    if (b->in_world_) place_carried(*b);

  pairs_.clear();
  bt_->touching_pairs(pairs_);
  for (const auto& p : pairs_) {
    Collider* a = resolve(p.a, p.child_a);
    Collider* b = resolve(p.b, p.child_b);
    if (!a || !b) continue;
    if (a->body_ && a->body_ == b->body_) continue;  // a body's own trigger
    tracker_.touch(a->serial_, b->serial_, a->is_trigger || b->is_trigger, {to_glm(p.point), to_glm(p.normal)});
  }
  events_.clear();
  tracker_.finish_step(events_);
  dispatch(events_);
}

Collider* PhysicsWorld::resolve(const btCollisionObject* o, int child) const {
  if (o->getUserIndex() == kTagCollider) return static_cast<Collider*>(o->getUserPointer());
  if (o->getUserIndex() == kTagBody) {
    auto* b = static_cast<Rigidbody*>(o->getUserPointer());
    if (child >= 0 && static_cast<size_t>(child) < b->solids_.size()) return b->solids_[child].get();
  }
  return nullptr;
}

Collider* PhysicsWorld::find(uint32_t serial) const {
  auto it = live_.find(serial);
  return it == live_.end() ? nullptr : it->second;
}

// ---- scenes and queries ---------------------------------------------------------------

void PhysicsWorld::scene_unloading() { quiet_ = true; }
void PhysicsWorld::scene_loaded() {
  quiet_ = false;
  // The new scene's colliders are built as part of its load, not inside its first frame.
  sync();
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float max_distance, RaycastHit* hit, bool include_triggers) {
  sync();
  RayHit raw;
  if (!bt_->raycast(origin, direction, max_distance, include_triggers ? group::kAll : group::kSolid, &raw)) return false;
  Collider* c = resolve(raw.object, raw.child);
  if (hit) {
    hit->collider = c;
    hit->rigidbody = c ? c->attached_rigidbody() : nullptr;
    hit->object = c ? &c->object() : nullptr;
    hit->point = raw.point;
    hit->normal = raw.normal;
    hit->distance = raw.distance;
  }
  return true;
}

}  // namespace zr
