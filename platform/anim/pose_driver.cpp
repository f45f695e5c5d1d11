/*
 * Poses a model by writing rest plus offset to its parts. apply() gets the frame's offsets, bind()
 * finds each named part and stores its rest once, and every bound part is then rewritten from that
 * rest, so offsets do not pile up over frames. The caches go by name alone, so call restore()
 * before using another root.
 */
#include "platform/anim/pose_driver.h"

#include <algorithm>

#include "platform/core/object.h"

namespace zr {

Object* find_descendant(Object& root, std::string_view name) {
  for (size_t i = 0; i < root.child_count(); ++i) {
    Object* c = root.child(i);
    if (c->name() == name) return c;
    if (Object* d = find_descendant(*c, name)) return d;
  }
  return nullptr;
}

PoseDriver::Part* PoseDriver::bind(Object& root, const std::string& name) {
  for (auto& p : parts_)
    if (p.name == name) return p.object ? &p : nullptr;
  // Spares a walk of the whole tree each frame for an absent part; the name stays listed until
  // restore().
  if (std::find(missing_.begin(), missing_.end(), name) != missing_.end()) return nullptr;
  Object* o = name == anim::kSelfPart ? &root : find_descendant(root, name);
  if (!o) {
    missing_.push_back(name);  // models without this part simply do not move it
    return nullptr;
  }
  parts_.push_back({name, Handle<Object>(o), o->local_position(), o->local_rotation()});
  return &parts_.back();
}

bool PoseDriver::apply(Object& root, std::string_view pose, const anim::PoseInput& in) {
  // A state without a pose holds the rest pose; an unknown name leaves the model alone.
  if (pose.empty()) frame_.clear();
  else if (!anim::evaluate_pose(pose, in, frame_)) return false;
  for (const auto& off : frame_) bind(root, off.part);
  for (auto& p : parts_) {
    Object* o = p.object.get();
    if (!o) continue;
    Vec3 pos = p.rest_position;
    Quat rot = p.rest_rotation;
    // Several offsets for one part add up: two of 0.1 along x move it 0.2 from rest.
    for (const auto& off : frame_) {
      if (off.part != p.name) continue;
      pos += off.translate;
      rot = rot * euler_degrees(off.euler);
    }
    o->set_local_position(pos);
    o->set_local_rotation(rot);
  }
  return true;
}

void PoseDriver::restore() {
  for (auto& p : parts_) {
    if (Object* o = p.object.get()) {
      o->set_local_position(p.rest_position);
      o->set_local_rotation(p.rest_rotation);
    }
  }
  parts_.clear();
  missing_.clear();
}

}  // namespace zr
