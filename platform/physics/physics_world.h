#pragma once
// The physics world of an engine: Bullet stepped on the engine's fixed steps, colliders
// and rigid bodies kept in step with their objects, and contact events sent to components.
//
// Per step: follow moved objects, step Bullet, write moving bodies back to their objects,
// then send the contact events in this order: trigger entries, trigger stays (every pair
// that touched in the last step and still does), trigger exits, collision entries,
// collision exits; within each group by the pair's registration order.
//
// Bullet itself stays behind BtWorld (bt_world.h), which only the engine's physics and vehicle
// code include: the components' headers and the game's never bring Bullet in.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/system.h"
#include "platform/physics/contact_tracker.h"

class btCollisionObject;

namespace zr {

class BtWorld;
class Collider;
class Rigidbody;
struct TouchingPair;

// Engine modules that act on bodies inside the step (the vehicle's suspension and tyres)
// run here: after the world has followed moved objects, before Bullet integrates.
class StepListener {
 public:
  virtual ~StepListener() = default;
  virtual void before_physics_step(float dt) = 0;
};

struct RaycastHit {
  // Valid at the time of the call (until the scene changes).
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  Object* object = nullptr;
  Vec3 point{0};
  Vec3 normal{0};
  float distance = 0;
};

class PhysicsWorld final : public EngineSystem {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;

  // The engine's physics world; installed on first use. Start-up code should call it once
  // before the first scene so no system is added while the engine walks its systems.
  static PhysicsWorld& of(Engine& engine);

  void physics_step(float dt) override;
  void scene_unloading() override;
  void scene_loaded() override;

  bool raycast(Vec3 origin, Vec3 direction, float max_distance, RaycastHit* hit = nullptr,
               bool include_triggers = false);
  Vec3 gravity() const;
  void set_gravity(Vec3 g);

  BtWorld& bt() { return *bt_; }
  Engine& engine() const { return engine_; }
  uint64_t steps() const { return steps_; }
  size_t contact_pairs() const { return tracker_.pair_count(); }
  size_t collider_count() const { return live_.size(); }

  void add_listener(StepListener* l);
  void remove_listener(StepListener* l);

  // ---- used by the physics components --------------------------------------------
  void add_collider(Collider& c);
  void remove_collider(Collider& c);
  void mark_dirty(Collider& c);
  void add_body(Rigidbody& b);
  void remove_body(Rigidbody& b);
  void mark_dirty(Rigidbody& b);
  // Builds what changed and follows moved objects; runs before every step and query.
  void sync();

 private:
  void detach(Collider& c);
  void build(Collider& c);
  void rebuild(Rigidbody& b);
  void place_carried(Rigidbody& b);
  void collect_moved(const Object& o, bool parent_moved);
  void write_back(Rigidbody& b);
  Rigidbody* owner_of(const Object& o) const;
  Collider* resolve(const btCollisionObject* o, int child) const;
  Collider* find(uint32_t serial) const;
  void dispatch(const std::vector<ContactEvent>& events);
  void deliver(ContactPhase phase, bool trigger, Collider& self, Collider& other, const ContactPoint& contact,
               bool flip_normal);

  Engine& engine_;
  std::unique_ptr<BtWorld> bt_;
  ContactTracker tracker_;
  uint32_t next_serial_ = 1;
  uint64_t steps_ = 0;
  bool quiet_ = false;  // scene teardown: contacts end without events
  std::unordered_map<uint32_t, Collider*> live_;
  std::unordered_map<uint32_t, Handle<Collider>> removed_;  // left during this dispatch
  // The pair whose entry or stay is being delivered: if the first side's handler ends it,
  // the second side still hears that entry first, then the exit.
  const ContactPair* delivering_ = nullptr;
  bool delivering_ended_ = false;
  ContactPoint delivering_exit_point_{};
  std::vector<Rigidbody*> bodies_;                          // registration order
  std::vector<Collider*> polled_;                           // static and transform-moved colliders
  std::vector<Collider*> moved_;                            // of those, the ones to look at this sync
  uint64_t synced_at_ = 0;                                  // transform clock at the last sync
  std::vector<Handle<Collider>> dirty_colliders_;
  std::vector<Handle<Rigidbody>> dirty_bodies_;
  std::vector<StepListener*> listeners_;
  std::vector<TouchingPair> pairs_;
  std::vector<ContactEvent> events_;
};

}  // namespace zr
