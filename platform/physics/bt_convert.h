/*
 * Inline helpers that copy vectors, quaternions and poses between the two libraries.
 */
#pragma once
// glm <-> Bullet conversions (both single precision).
#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace zr {

inline btVector3 to_bt(glm::vec3 v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 to_glm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline btQuaternion to_bt(glm::quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
// glm's constructor takes w first and Bullet's takes it last; keeping one order for both would
// scramble the rotation.
inline glm::quat to_glm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform to_bt(glm::vec3 p, glm::quat q) { return btTransform(to_bt(q), to_bt(p)); }

}  // namespace zr
