// Contacts reaching components: the step's touching pairs become enter, stay and exit calls
// on both sides (PhysicsWorld::dispatch and deliver; the pairs are gathered in physics_step).
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace zr {

void PhysicsWorld::dispatch(const std::vector<ContactEvent>& events) {
  removed_.clear();
  auto side = [this](uint32_t serial) -> Collider* {
    if (Collider* c = find(serial)) return c;
    auto it = removed_.find(serial);
    return it == removed_.end() ? nullptr : it->second.get();
  };
  for (const auto& e : events) {
    if (e.phase != ContactPhase::Exit) {
      // A pair ended by a removal earlier in this dispatch has had its exit already.
      if (!tracker_.touching(e.pair)) continue;
      delivering_ = &e.pair;
      delivering_ended_ = false;
      if (Collider* a = find(e.pair.a); a && find(e.pair.b)) deliver(e.phase, e.pair.trigger, *a, *find(e.pair.b), e.contact, false);
      delivering_ = nullptr;
      // Both sides hear the same entry, even when the first side's handler ended the pair
      // (a pickup that hides itself still refuels the vehicle); the exit follows.
      if (tracker_.touching(e.pair) || delivering_ended_) {
        Collider* b = find(e.pair.b);
        Collider* a = side(e.pair.a);
        if (b && a) deliver(e.phase, e.pair.trigger, *b, *a, e.contact, true);
        b = find(e.pair.b);
        a = side(e.pair.a);
        if (delivering_ended_ && b && a) deliver(ContactPhase::Exit, e.pair.trigger, *b, *a, delivering_exit_point_, true);
      }
      delivering_ended_ = false;
    } else {
      // Exits go to every side still in the world; the other side may be leaving.
      Collider* a = side(e.pair.a);
      Collider* b = side(e.pair.b);
      if (!a || !b) continue;
      if (find(e.pair.a)) deliver(e.phase, e.pair.trigger, *a, *b, e.contact, false);
      a = side(e.pair.a);
      b = side(e.pair.b);
      if (a && b && find(e.pair.b)) deliver(e.phase, e.pair.trigger, *b, *a, e.contact, true);
    }
  }
  removed_.clear();
}

namespace {
// Speeds from before the step: after it the solver has already stopped the impact.
Vec3 collider_velocity(const Collider& c, Vec3 point) {
  if (Rigidbody* b = c.attached_rigidbody()) return b->point_velocity_before_step(point);
  return Vec3(0);
}
}  // namespace

void PhysicsWorld::deliver(ContactPhase phase, bool trigger, Collider& self, Collider& other, const ContactPoint& contact,
                           bool flip_normal) {
  Collision col;
  if (!trigger) {
    col.collider = &other;
    col.object = &other.object();
    col.rigidbody = other.attached_rigidbody();
    col.point = contact.point;
    col.normal = flip_normal ? -contact.normal : contact.normal;
    col.relative_velocity = collider_velocity(self, contact.point) - collider_velocity(other, contact.point);
  }
  Handle<Collider> other_handle(&other);
  Object* targets[2] = {&self.object(), nullptr};
  if (Rigidbody* b = self.attached_rigidbody(); b && &b->object() != &self.object()) targets[1] = &b->object();
  Handle<Object> target_handles[2] = {Handle<Object>(targets[0]), Handle<Object>(targets[1])};
  for (auto& th : target_handles) {
    Object* target = th.get();
    if (!target || !target->active()) continue;
    // Hooks may add or remove components: walk a snapshot, by handle.
    std::vector<Handle<Component>> comps;
    comps.reserve(target->components().size());
    for (const auto& comp : target->components()) comps.emplace_back(comp.get());
    for (auto& ch : comps) {
      Component* comp = ch.get();
      Collider* o = other_handle.get();
      if (!comp || !o || !comp->active_and_enabled()) continue;
      if (trigger) {
        switch (phase) {
          case ContactPhase::Enter: comp->on_trigger_enter(*o); break;
          case ContactPhase::Stay: comp->on_trigger_stay(*o); break;
          case ContactPhase::Exit: comp->on_trigger_exit(*o); break;
        }
      } else if (phase == ContactPhase::Enter) {
        comp->on_collision_enter(col);
      } else if (phase == ContactPhase::Exit) {
        comp->on_collision_exit(col);
      }
    }
  }
}

}  // namespace zr
