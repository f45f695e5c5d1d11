#pragma once
// Procedural poses of our low-poly models. A pose is a small function of the state's time
// that gives offsets from the rest transform of named child parts ("LeftArm", "Body", ...;
// "." is the animated object itself). Poses live in one table keyed by name.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace zr::anim {

struct PoseInput {
  float seconds = 0;     // time in the state
  float normalized = 0;  // passes through the state (fraction only for looping states)
  bool mirror = false;   // swap left and right
};

// Offset of one part from its rest transform: moved by `translate` (metres, in the
// parent's space) and turned by `euler` (degrees, applied after the rest rotation).
struct PartOffset {
  std::string part;
  glm::vec3 translate{0};
  glm::vec3 euler{0};
};

using PoseFrame = std::vector<PartOffset>;
using PoseFn = void (*)(const PoseInput&, PoseFrame&);

// The self part name.
inline constexpr std::string_view kSelfPart = ".";

// Fills `out` (cleared first) with the pose's offsets; false, and nothing, for an unknown name.
bool evaluate_pose(std::string_view pose, const PoseInput& in, PoseFrame& out);
bool has_pose(std::string_view pose);
std::vector<std::string_view> pose_names();

// "LeftArm" <-> "RightArm"; other names unchanged.
std::string mirrored_part(std::string_view part);

}  // namespace zr::anim
