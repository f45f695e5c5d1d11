#pragma once
// What a collision entry or exit tells each side about the other.
#include "platform/core/math.h"

namespace zr {

class Collider;
class Object;
class Rigidbody;

struct Collision {
  Collider* collider = nullptr;    // the other collider
  Object* object = nullptr;        // the other collider's object
  Rigidbody* rigidbody = nullptr;  // the other side's rigid body, or none when it is static
  Vec3 point{0};                   // a contact point, world space
  Vec3 normal{0, 1, 0};            // pushes this side away from the other
  Vec3 relative_velocity{0};       // this side's velocity minus the other's
};

}  // namespace zr
