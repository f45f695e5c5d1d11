#include "platform/physics/bt_world.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include "platform/physics/bt_convert.h"

namespace zr {

int group::mask_of(int g) {
  switch (g) {
    case kStatic: return kDynamic | kBodyTrigger;
    case kDynamic: return kAll;
    case kKinematic: return kDynamic | kStaticTrigger | kBodyTrigger;
    case kStaticTrigger: return kDynamic | kKinematic | kBodyTrigger;
    case kBodyTrigger: return kAll;
    default: return 0;
  }
}

namespace {
std::vector<btCollisionObject*>& in_world_order(const std::vector<btCollisionObject*>& objects,
                                                std::vector<btCollisionObject*>& out) {
  out = objects;
  std::sort(out.begin(), out.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
    return a->getWorldArrayIndex() < b->getWorldArrayIndex();
  });
  return out;
}

// Simulation islands are made of the objects that move; Bullet's own manager walks every
// collision object twice a step only to give each static one the same marks (no island).
// This one marks statics once when they are added and walks only the movers, in the world's
// order, numbering them as Bullet does.
class MoversIslands final : public btSimulationIslandManager {
 public:
  explicit MoversIslands(const std::vector<btCollisionObject*>& movers) : movers_(movers) {}

  void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
    int index = 0;
    for (btCollisionObject* o : in_world_order(movers_, sorted_)) {
      if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
      o->setCompanionId(-1);
      o->setHitFraction(btScalar(1.));
    }
    initUnionFind(index);
    findUnions(dispatcher, world);
  }

  void storeIslandActivationState(btCollisionWorld*) override {
    int index = 0;
    for (btCollisionObject* o : sorted_) {
      if (!o->isStaticOrKinematicObject()) {
        o->setIslandTag(getUnionFind().find(index));
        getUnionFind().getElement(index).m_sz = o->getWorldArrayIndex();
        o->setCompanionId(-1);
        ++index;
      } else {
        mark_static(o);
      }
    }
  }

  static void mark_static(btCollisionObject* o) {
    o->setIslandTag(-1);
    o->setCompanionId(-2);
  }

 private:
  const std::vector<btCollisionObject*>& movers_;
  std::vector<btCollisionObject*> sorted_;
};
}  // namespace

// Bullet's per-step passes walk every collision object, though static ones are skipped
// inside: box refreshes only touch awake objects (statics sleep), only kinematic bodies save
// a state, and statics belong to no island. A city has thousands of statics, so these
// passes walk only the objects added as moving, in Bullet's own order: the same calls.
class BtWorld::MoversWorld final : public btDiscreteDynamicsWorld {
 public:
  MoversWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
              btCollisionConfiguration* config)
      : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    m_islandManager = new (btAlignedAlloc(sizeof(MoversIslands), 16)) MoversIslands(movers);
  }
  std::vector<btCollisionObject*> movers;
  static void mark_static(btCollisionObject* o) {
    MoversIslands::mark_static(o);
    o->setHitFraction(btScalar(1.));
  }

  void updateAabbs() override {
    for (btCollisionObject* o : in_world_order(movers, sorted_))
      if (m_forceUpdateAllAabbs || o->isActive()) updateSingleAabb(o);
  }

 protected:
  void saveKinematicState(btScalar dt) override {
    for (btCollisionObject* o : in_world_order(movers, sorted_)) {
      btRigidBody* body = btRigidBody::upcast(o);
      if (body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject()) body->saveKinematicState(dt);
    }
  }

 private:
  std::vector<btCollisionObject*> sorted_;
};

BtWorld::BtWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<MoversWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get())) {
  world_->setGravity(btVector3(0, -9.81f, 0));
  // Each time a mover stands still for two steps, the broadphase moves it into its tree of
  // standing objects and then re-balances a hundredth of that whole tree every step for a
  // hundred steps: in a city of thousands of statics that was most of the work of finding pairs.
  // One re-balancing pass a step keeps the tree in shape at a constant cost.
  broadphase_->m_fupdates = 0;
  // Static objects only move when we say so; their boxes are refreshed then.
  world_->setForceUpdateAllAabbs(false);
  // Same inputs, same results: no solver randomisation, no warm-start surprises.
  world_->getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
}

BtWorld::~BtWorld() {
  // Objects belong to their owners; they must have been removed already. Anything left
  // is detached so the world does not touch freed memory while it shuts down.
  for (int i = world_->getNumCollisionObjects() - 1; i >= 0; --i)
    world_->removeCollisionObject(world_->getCollisionObjectArray()[i]);
}

btDiscreteDynamicsWorld& BtWorld::world() { return *world_; }

void BtWorld::set_gravity(glm::vec3 g) { world_->setGravity(to_bt(g)); }
glm::vec3 BtWorld::gravity() const { return to_glm(world_->getGravity()); }

void BtWorld::add(btCollisionObject* object, int g, int mask) {
  if (mask < 0) mask = group::mask_of(g);
  if (auto* body = btRigidBody::upcast(object)) {
    world_->addRigidBody(body, g, mask);
  } else {
    world_->addCollisionObject(object, g, mask);
  }
  if (g == group::kStatic || g == group::kStaticTrigger) {
    // Sleeping static objects skip the per-step box refresh; pairs still form with movers.
    object->forceActivationState(ISLAND_SLEEPING);
    MoversWorld::mark_static(object);
  } else {
    object->forceActivationState(DISABLE_DEACTIVATION);
    world_->movers.push_back(object);
  }
}

void BtWorld::remove(btCollisionObject* object) {
  auto& movers = world_->movers;
  movers.erase(std::remove(movers.begin(), movers.end(), object), movers.end());
  if (auto* body = btRigidBody::upcast(object)) {
    world_->removeRigidBody(body);
  } else {
    world_->removeCollisionObject(object);
  }
}

void BtWorld::step(float dt) {
  if (dt <= 0) return;
  world_->stepSimulation(dt, 0, dt);
}

namespace {
int child_of(const btCollisionObject* o, int index) {
  return o->getCollisionShape() && o->getCollisionShape()->isCompound() ? index : -1;
}
}  // namespace

void BtWorld::touching_pairs(std::vector<TouchingPair>& out) const {
  const int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const btCollisionObject* a = m->getBody0();
    const btCollisionObject* b = m->getBody1();
    const size_t first = out.size();
    for (int p = 0; p < points; ++p) {
      const btManifoldPoint& pt = m->getContactPoint(p);
      if (pt.getDistance() > kTouchDistance) continue;
      const int ca = child_of(a, pt.m_index0);
      const int cb = child_of(b, pt.m_index1);
      bool seen = false;
      for (size_t k = first; k < out.size(); ++k)
        if (out[k].child_a == ca && out[k].child_b == cb) seen = true;
      if (seen) continue;
      TouchingPair tp;
      tp.a = a;
      tp.b = b;
      tp.child_a = ca;
      tp.child_b = cb;
      tp.point = pt.getPositionWorldOnB();
      tp.normal = pt.m_normalWorldOnB;
      out.push_back(tp);
    }
  }
}

namespace {
struct FilteredClosest : btCollisionWorld::ClosestRayResultCallback {
  const btCollisionObject* ignore = nullptr;
  int child = -1;
  FilteredClosest(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (static_cast<const btCollisionObject*>(proxy->m_clientObject) == ignore) return false;
    return (proxy->m_collisionFilterGroup & m_collisionFilterMask) != 0;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
    child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(r, normal_in_world);
  }
};
}  // namespace

namespace {
// Exact ray against a box in its own frame (slab test). Bullet's convex casts drift by
// centimetres on large boxes such as a ground slab, which wheels and cameras would feel.
bool refine_box(const btBoxShape& box, const btTransform& frame, const btVector3& from, const btVector3& dir,
                float max_distance, RayHit* hit) {
  const btTransform inv = frame.inverse();
  const btVector3 o = inv * from;
  const btVector3 d = inv.getBasis() * dir;
  const btVector3 h = box.getHalfExtentsWithMargin();
  float t_in = 0, t_out = max_distance;
  int axis = -1;
  float sign = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-12f) {
      if (o[i] < -h[i] || o[i] > h[i]) return false;
      continue;
    }
    float t0 = (-h[i] - o[i]) / d[i];
    float t1 = (h[i] - o[i]) / d[i];
    float s = -1;
    if (t0 > t1) {
      std::swap(t0, t1);
      s = 1;
    }
    if (t0 > t_in) {
      t_in = t0;
      axis = i;
      sign = s;
    }
    t_out = std::min(t_out, t1);
    if (t_in > t_out) return false;
  }
  if (axis < 0) return false;  // starts inside: keep Bullet's answer
  btVector3 n(0, 0, 0);
  n[axis] = sign;
  hit->distance = t_in;
  hit->point = to_glm(from + dir * t_in);
  hit->normal = to_glm((frame.getBasis() * n).normalized());
  return true;
}
}  // namespace

bool BtWorld::raycast(glm::vec3 origin, glm::vec3 dir, float max_distance, int mask, RayHit* hit,
                      const btCollisionObject* ignore) const {
  const float len = glm::length(dir);
  if (len <= 0 || !(max_distance > 0)) return false;
  const glm::vec3 d = dir / len;
  const btVector3 from = to_bt(origin);
  const btVector3 to = to_bt(origin + d * max_distance);
  FilteredClosest cb(from, to);
  cb.ignore = ignore;
  cb.m_collisionFilterGroup = group::kAll;
  cb.m_collisionFilterMask = mask;
  world_->rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  if (hit) {
    hit->object = cb.m_collisionObject;
    hit->child = child_of(cb.m_collisionObject, cb.child);
    hit->point = to_glm(cb.m_hitPointWorld);
    hit->normal = glm::normalize(to_glm(cb.m_hitNormalWorld));
    hit->distance = cb.m_closestHitFraction * max_distance;
    const btCollisionShape* shape = cb.m_collisionObject->getCollisionShape();
    btTransform frame = cb.m_collisionObject->getWorldTransform();
    if (shape->isCompound() && hit->child >= 0) {
      const auto* compound = static_cast<const btCompoundShape*>(shape);
      if (hit->child < compound->getNumChildShapes()) {
        frame = frame * compound->getChildTransform(hit->child);
        shape = compound->getChildShape(hit->child);
      }
    }
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      RayHit exact = *hit;
      if (refine_box(*static_cast<const btBoxShape*>(shape), frame, from, to_bt(d), max_distance, &exact)) *hit = exact;
    }
  }
  return true;
}

}  // namespace zr
