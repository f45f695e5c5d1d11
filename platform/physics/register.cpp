/*
 * Adds the rigid body and the five collider classes to the one global component registry in a
 * single call, so a caller needs no include for them.
 */
#include "platform/physics/register.h"

#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/character_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace zr {

void register_physics_components() {
  auto& r = Registry::global();
  r.add<Rigidbody>();
  r.add<BoxCollider>();
  r.add<SphereCollider>();
  r.add<CapsuleCollider>();
  r.add<MeshCollider>();
  r.add<CharacterCollider>();
}

}  // namespace zr
