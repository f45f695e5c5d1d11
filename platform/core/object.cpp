/*
 * Keeps a tree of scene objects consistent while it is edited. A parent or an engine root list
 * owns an object through a unique_ptr, so reparenting moves ownership between lists. Active state
 * is pushed down the tree, calling component hooks as it changes, while world poses are pulled up
 * through the parents on demand. Transform and parent changes end in touch(), whose clock stamp
 * tells world_matrix() that its cached result is stale.
 */
#include "platform/core/object.h"

#include <algorithm>
#include <charconv>

#include "platform/core/engine.h"

namespace zr {

Object::Object(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

Object::~Object() = default;

void Object::set_tag(std::string tag) {
  if (tag == tag_) return;
  std::string old = std::move(tag_);
  tag_ = std::move(tag);
  engine_->on_tag_changed(*this, old);
}

void Object::set_active(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  // A root counts as having an active parent. Under an inactive parent only the own flag changes,
  // and it takes effect when that parent is activated.
  refresh_active(parent_ ? parent_->active_in_hierarchy_ : true);
}

// Brings the subtree's active state up to date, running awake/enable or disable calls in
// tree order: this object's components first, then its children.
void Object::refresh_active(bool parent_active) {
  const bool now = active_self_ && parent_active && place_ == ObjectPlace::Scene && !destroying_;
  if (now != active_in_hierarchy_) {
    active_in_hierarchy_ = now;
    // Index by position: hooks may add components to this object.
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (now)
        engine_->activate_component(*c);
      else
        engine_->deactivate_component(*c, true);
      if (active_in_hierarchy_ != now) return;  // a hook flipped us back; that call did the rest
    }
  }
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->refresh_active(active_in_hierarchy_);
}

void Object::keep_on_load() {
  if (parent_) set_parent(nullptr, true);
  keep_on_load_ = true;
}

std::vector<std::unique_ptr<Object>>& Object::sibling_list() const {
  return parent_ ? parent_->children_ : engine_->root_list(place_);
}

void Object::set_place(ObjectPlace place) {
  place_ = place;
  for (auto& c : children_) c->set_place(place);
}

void Object::set_parent(Object* parent, bool keep_world) {
  if (parent == parent_ || parent == this) return;
  for (Object* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // The world pose has to be read before parent_ changes, since it is computed through the
  // parents.
  const Vec3 wp = position();
  const Quat wr = rotation();
  const Vec3 ws = lossy_scale();
  auto& from = sibling_list();
  std::unique_ptr<Object> self;
  for (auto it = from.begin(); it != from.end(); ++it)
    if (it->get() == this) {
      self = std::move(*it);
      from.erase(it);
      break;
    }
  if (!self) return;
  // followed_below_ counts the marked objects of the whole moving branch: with 2 of them, old
  // ancestors lose 2 and new ones gain 2. The first call must run while parent_ is still the old
  // one.
  shift_followed(parent_, -followed_below_);
  parent_ = parent;
  shift_followed(parent_, followed_below_);
  if (parent) {
    if (parent->place_ != place_) set_place(parent->place_);
    parent->children_.push_back(std::move(self));
  } else {
    engine_->root_list(place_).push_back(std::move(self));
  }
  if (keep_world) {
    set_position(wp);
    set_rotation(wr);
    // Dividing by the parent's scale keeps the size: world 6 under a parent of 2 gives local 3.
    // Where the parent's scale is 0, the old world scale is stored undivided.
    const Vec3 ps = parent ? parent->lossy_scale() : Vec3(1);
    local_scale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
  }
  touch();
  // Comes last so that hooks see the finished parent, list and pose.
  refresh_active(parent ? parent->active_in_hierarchy_ : true);
}

size_t Object::sibling_index() const {
  const auto& list = sibling_list();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return i;
  return 0;
}

namespace {
// Splits "Name#k" into name and occurrence k (default 0).
std::pair<std::string_view, int> split_occurrence(std::string_view part) {
  const auto hash = part.rfind('#');
  // "Wheel#2" gives Wheel and 2. With nothing or something other than a number after the last '#',
  // as in "Wheel#" or "Wheel#left", the whole part is the name.
  if (hash == std::string_view::npos || hash + 1 >= part.size()) return {part, 0};
  int k = 0;
  auto tail = part.substr(hash + 1);
  auto [p, ec] = std::from_chars(tail.data(), tail.data() + tail.size(), k);
  if (ec != std::errc() || p != tail.data() + tail.size()) return {part, 0};
  return {part.substr(0, hash), k};
}
}  // namespace

Object* find_in_list(const std::vector<std::unique_ptr<Object>>& list, std::string_view path) {
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  auto [name, occurrence] = split_occurrence(head);
  Object* hit = nullptr;
  int seen = 0;
  for (const auto& o : list) {
    if (o->name() == head) {  // a name that itself contains '#'
      hit = o.get();
      break;
    }
    // seen goes up only on a name match: for "Wheel#1" the first Wheel compares 0 with 1 and is
    // passed, the second compares 1 and is taken.
    if (o->name() == name && seen++ == occurrence) {
      hit = o.get();
      break;
    }
  }
  // The first match is final: if the rest of the path is not below it, later siblings are not
  // tried. A trailing slash leaves an empty rest, for which find() returns the hit itself.
  if (!hit || slash == std::string_view::npos) return hit;
  return hit->find(path.substr(slash + 1));
}

Object* Object::find(std::string_view path) const {
  if (path.empty()) return const_cast<Object*>(this);
  return find_in_list(children_, path);
}

std::string Object::path() const {
  // Same-named siblings are told apart by occurrence: "Wheel", "Wheel#1", ...
  int occurrence = 0;
  bool duplicate = false;
  bool before = true;
  for (const auto& o : sibling_list()) {
    if (o.get() == this) {
      before = false;
      continue;
    }
    if (o->name_ != name_) continue;
    duplicate = true;
    if (before) ++occurrence;
  }
  std::string out;
  if (parent_) {
    out = parent_->path();
    out += '/';
  } else if (place_ == ObjectPlace::Template) {
    out.push_back('@');
  }
  out += name_;
  // Once a sibling shares the name, the first one gets a suffix too: two Wheels end in "Wheel#0"
  // and "Wheel#1".
  if (duplicate) {
    out += '#';
    out += std::to_string(occurrence);
  }
  return out;
}

Mat4 Object::local_matrix() const {
  Mat4 m = glm::translate(Mat4(1), local_position_) * glm::mat4_cast(local_rotation_);
  return glm::scale(m, local_scale_);
}

Mat4 Object::world_matrix() const {
  // Cached at clock 40, then a grandparent moves and is stamped 41: the check walks up, finds 41
  // above 40 and the matrix is recomputed. With no such stamp it is returned as stored.
  if (world_seen_ != 0 && !transform_changed_since(world_seen_)) return world_;
  world_ = parent_ ? parent_->world_matrix() * local_matrix() : local_matrix();
  world_seen_ = transform_clock_;
  return world_;
}

Vec3 Object::position() const { return parent_ ? Vec3(parent_->world_matrix() * Vec4(local_position_, 1)) : local_position_; }

Quat Object::rotation() const { return parent_ ? parent_->rotation() * local_rotation_ : local_rotation_; }

Vec3 Object::lossy_scale() const { return parent_ ? parent_->lossy_scale() * local_scale_ : local_scale_; }

void Object::set_position(Vec3 world) {
  local_position_ = parent_ ? Vec3(glm::inverse(parent_->world_matrix()) * Vec4(world, 1)) : world;
  touch();
}

void Object::set_rotation(Quat world) {
  world = glm::normalize(world);
  local_rotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : world;
  touch();
}

void Object::look_at(Vec3 target, Vec3 world_up) {
  const Vec3 dir = target - position();
  if (glm::length(dir) < 1e-6f) return;
  const Vec3 f = glm::normalize(dir);
  Vec3 up = world_up;
  // Within about 0.8 degrees of up there is no usable sideways axis, so Z stands in as up.
  if (std::abs(glm::dot(f, glm::normalize(up))) > 0.9999f) up = Vec3(0, 0, 1);
  // quatLookAtLH makes +Z face the target, matching forward().
  set_rotation(glm::quatLookAtLH(f, up));
}

void Object::rotate_around(Vec3 point, Vec3 axis, float degrees) {
  if (glm::length(axis) < 1e-9f) return;
  const Quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  // Turns the offset from the point: around the origin about +Y by 90 degrees, (0, 0, 1) goes to
  // (1, 0, 0).
  set_position(point + q * (position() - point));
  set_rotation(q * rotation());
}

void Object::rotate(Vec3 euler_deg, bool world_space) {
  const Quat q = euler_degrees(euler_deg);
  // Multiplying on the left turns about world axes, on the right about the object's own.
  if (world_space)
    set_rotation(q * rotation());
  else
    set_local_rotation(local_rotation_ * q);
}

void Object::translate(Vec3 delta, bool world_space) {
  set_position(position() + (world_space ? delta : rotation() * delta));
}

Vec3 Object::transform_point(Vec3 local) const { return Vec3(world_matrix() * Vec4(local, 1)); }

Vec3 Object::inverse_transform_point(Vec3 world) const { return Vec3(glm::inverse(world_matrix()) * Vec4(world, 1)); }

Component* Object::add_component(const ClassInfo& cls) {
  if (!cls.create) return nullptr;
  auto c = cls.create();
  c->class_ = &cls;
  return attach(std::move(c));
}

// The back pointer, ownership and index are in place before activation, which may run hooks that
// look at them. On an inactive object activation is left to refresh_active().
Component* Object::attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->object_ = this;
  components_.push_back(std::move(c));
  engine_->index_component(*raw);
  if (active_in_hierarchy_) engine_->activate_component(*raw);
  return raw;
}

Component* Object::get_component(const ClassInfo& cls) const {
  for (const auto& c : components_)
    if (&c->class_info() == &cls || (cls.is_instance && cls.is_instance(*c))) return c.get();
  return nullptr;
}

}  // namespace zr
