#pragma once
// Scene objects: name, tag, active flag, transform, parent, children and components.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace zr {

class Component;
class Engine;
struct ClassInfo;

// Where an object lives: in the running scene, among templates (never active), or in a
// scene being built in the background (not active until it is committed).
enum class ObjectPlace { Scene, Template, Staging };

class Object final : public Tracked {
 public:
  ~Object() override;

  Engine& engine() const { return *engine_; }

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag);
  bool compare_tag(std::string_view tag) const { return tag_ == tag; }

  // Own flag, and whether this object and every parent are active (and it is in the scene,
  // not a template).
  bool active_self() const { return active_self_; }
  bool active() const { return active_in_hierarchy_; }
  void set_active(bool active);

  // Kept across scene loads (only meaningful on root objects; a child moves to the root).
  void keep_on_load();
  bool kept_on_load() const { return keep_on_load_; }
  bool is_template() const { return place_ == ObjectPlace::Template; }
  ObjectPlace place() const { return place_; }

  // Tree.
  Object* parent() const { return parent_; }
  void set_parent(Object* parent, bool keep_world = true);
  size_t child_count() const { return children_.size(); }
  Object* child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
  // Path lookup below this object: "A/B/C"; a name may carry "#k" for the k-th sibling of that name.
  Object* find(std::string_view path) const;
  // "Root/Child/..." from the scene root (templates start with "@").
  std::string path() const;
  size_t sibling_index() const;

  // Transform: local values are relative to the parent.
  Vec3 local_position() const { return local_position_; }
  Quat local_rotation() const { return local_rotation_; }
  Vec3 local_scale() const { return local_scale_; }
  void set_local_position(Vec3 p) {
    local_position_ = p;
    touch();
  }
  void set_local_rotation(Quat q) {
    local_rotation_ = glm::normalize(q);
    touch();
  }
  void set_local_scale(Vec3 s) {
    local_scale_ = s;
    touch();
  }
  Vec3 local_euler_angles() const { return to_euler_degrees(local_rotation_); }
  void set_local_euler_angles(Vec3 d) {
    local_rotation_ = euler_degrees(d);
    touch();
  }

  // Every change of an object's own transform or parent is stamped from one clock, so code
  // that caches a world pose (static colliders) can tell, without any matrix work, whether
  // it may have moved: true when this object or a parent changed after `stamp`.
  bool transform_changed_since(uint64_t stamp) const {
    for (const Object* o = this; o; o = o->parent_)
      if (o->changed_ > stamp) return true;
    return false;
  }
  // The clock's current value; every later change stamps above it.
  static uint64_t transform_clock() { return transform_clock_; }
  // Whether this object's own transform or parent changed after `stamp` (not a parent's).
  bool own_transform_changed_since(uint64_t stamp) const { return changed_ > stamp; }
  // Whether this object or anything below it changed after `stamp`: code that follows
  // many objects can skip whole branches of the tree that stood still.
  bool branch_changed_since(uint64_t stamp) const { return branch_changed_ > stamp; }
  // A system that follows a few objects of a big tree (physics follows its colliders) marks
  // them; moves are then also stamped on a second branch clock that only branches holding a
  // marked object see, so spinning props elsewhere cost the follower nothing.
  void add_followed(int delta) { shift_followed(this, delta); }
  bool followed_below() const { return followed_below_ > 0; }
  bool followed_branch_changed_since(uint64_t stamp) const { return followed_changed_ > stamp; }

  Vec3 position() const;
  Quat rotation() const;
  void set_position(Vec3 world);
  void set_rotation(Quat world);
  Vec3 euler_angles() const { return to_euler_degrees(rotation()); }
  void set_euler_angles(Vec3 d) { set_rotation(euler_degrees(d)); }
  Vec3 lossy_scale() const;
  Mat4 world_matrix() const;
  Mat4 local_matrix() const;

  // Axes in world space: +Z forward, +X right, +Y up.
  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

  void look_at(Vec3 target, Vec3 world_up = Vec3(0, 1, 0));
  // Rotates about an axis through a point (degrees), moving and turning the object.
  void rotate_around(Vec3 point, Vec3 axis, float degrees);
  void rotate(Vec3 euler_deg, bool world_space = false);
  // Turns about one of its own axes (unit length) by an angle in radians: the cheap path
  // for props that spin every frame (no Euler angles, one quaternion product).
  void spin(Vec3 unit_axis, float radians) {
    local_rotation_ = glm::normalize(local_rotation_ * glm::angleAxis(radians, unit_axis));
    touch();
  }
  void translate(Vec3 delta, bool world_space = true);
  Vec3 transform_point(Vec3 local) const;
  Vec3 inverse_transform_point(Vec3 world) const;
  Vec3 transform_direction(Vec3 local) const { return rotation() * local; }

  // Components.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Component* add_component(const ClassInfo& cls);
  template <class T>
  T* add();
  template <class T>
  T* get() const;
  template <class T>
  T* get_in_children(bool include_inactive = false) const;
  template <class T>
  std::vector<T*> get_all_in_children(bool include_inactive = false) const;
  Component* get_component(const ClassInfo& cls) const;

 private:
  friend class Engine;
  friend class Component;
  Object(Engine& engine, std::string name);
  void refresh_active(bool parent_active);
  std::vector<std::unique_ptr<Object>>& sibling_list() const;
  void set_place(ObjectPlace place);
  Component* attach(std::unique_ptr<Component> c);
  template <class T>
  void collect(std::vector<T*>& out, bool include_inactive) const;

  Engine* engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool active_self_ = true;
  bool active_in_hierarchy_ = false;
  bool keep_on_load_ = false;
  ObjectPlace place_ = ObjectPlace::Scene;
  bool destroying_ = false;
  uint64_t order_ = 0;  // creation order, for find-by-tag
  Object* parent_ = nullptr;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 local_position_{0};
  Quat local_rotation_{1, 0, 0, 0};
  Vec3 local_scale_{1};
  void touch() {
    changed_ = ++transform_clock_;
    for (Object* o = this; o; o = o->parent_) o->branch_changed_ = changed_;
    if (followed_below_ > 0)
      for (Object* o = this; o; o = o->parent_) o->followed_changed_ = changed_;
  }
  static void shift_followed(Object* from, int64_t n) {
    if (n != 0)
      for (Object* o = from; o; o = o->parent_) o->followed_below_ += n;
  }
  inline static uint64_t transform_clock_ = 0;
  uint64_t changed_ = ++transform_clock_;  // a new object counts as moved
  uint64_t branch_changed_ = changed_;     // the latest change of this object or below it
  int64_t followed_below_ = 0;             // marked objects in this branch, this one included
  uint64_t followed_changed_ = 0;          // the latest change in this branch that a follower sees
  // The world matrix as last computed, and the clock then (0: never). An object that does
  // not move is read many times a frame (colliders, renderers, children's poses).
  mutable Mat4 world_{1};
  mutable uint64_t world_seen_ = 0;
};

// Path lookup in a list of siblings ("A/B#1/C").
Object* find_in_list(const std::vector<std::unique_ptr<Object>>& list, std::string_view path);

}  // namespace zr
