#pragma once
// Applies a pose to a model: finds the named parts below the animated object, remembers
// each part's rest transform the first time it is posed, and sets every posed part's local
// transform to rest plus this frame's offset (parts the current pose leaves out go back to
// rest).
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/pose.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace zr {

class Object;

class PoseDriver {
 public:
  // Returns false for an unknown pose name (nothing is changed then).
  bool apply(Object& root, std::string_view pose, const anim::PoseInput& in);
  // Puts every posed part back to its rest transform and forgets the parts.
  void restore();
  size_t bound_parts() const { return parts_.size(); }

 private:
  struct Part {
    std::string name;
    Handle<Object> object;
    Vec3 rest_position{0};
    Quat rest_rotation{1, 0, 0, 0};
  };
  Part* bind(Object& root, const std::string& name);

  std::vector<Part> parts_;
  std::vector<std::string> missing_;
  anim::PoseFrame frame_;
};

// First object named `name` below `root` (depth first), or nullptr.
Object* find_descendant(Object& root, std::string_view name);

}  // namespace zr
