#pragma once
// Maths types shared by the engine and the game (glm underneath).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace zr {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

// Rotation from Euler angles in degrees, applied Z, then X, then Y (yaw last), like a
// vehicle's heading, pitch and roll.
Quat euler_degrees(Vec3 degrees);
Vec3 to_euler_degrees(Quat q);

// Angle in degrees between two directions.
float angle_degrees(Vec3 a, Vec3 b);

}  // namespace zr
