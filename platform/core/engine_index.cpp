// The engine's indexes: objects by tag and components by class, kept as they are created,
// retagged, enabled and destroyed, and the lookups that read them.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace zr {

// Untagged objects are left out, so looking up "Untagged" finds nothing.
void Engine::index_object(Object& o) {
  if (o.tag_ != "Untagged") tags_[o.tag_].push_back(&o);
}

// Searches under the object's current tag, so a tag change must go through on_tag_changed first or
// the old entry would stay behind. An emptied list stays in the map.
void Engine::unindex_object(Object& o) {
  if (o.tag_ == "Untagged") return;
  auto it = tags_.find(o.tag_);
  if (it == tags_.end()) return;
  auto& v = it->second;
  v.erase(std::remove(v.begin(), v.end(), &o), v.end());
}

// Expects o.tag_ to hold the new tag already.
void Engine::on_tag_changed(Object& o, const std::string& old_tag) {
  if (old_tag != "Untagged") {
    auto it = tags_.find(old_tag);
    if (it != tags_.end()) {
      auto& v = it->second;
      v.erase(std::remove(v.begin(), v.end(), &o), v.end());
    }
  }
  if (o.tag_ != "Untagged") {
    auto& v = tags_[o.tag_];
    // Keep creation order so "first" is stable however tags were assigned.
    auto pos = std::lower_bound(v.begin(), v.end(), &o, [](Object* a, Object* b) { return a->order_ < b->order_; });
    // With orders 2, 5 and 9 in the list, an object of order 6 goes in before 9.
    v.insert(pos, &o);
  }
}

void Engine::index_component(Component& c) {
  // Numbered only once, so a component indexed again keeps its order.
  if (!c.order_) c.order_ = next_order_++;
  const int id = c.class_->type_id;
  // Type ids index types_ directly, so gaps are filled with empty lists: id 3 with one list
  // present adds three.
  while (static_cast<int>(types_.size()) <= id) {
    types_.emplace_back();
    types_.back().which = kTypeSlot;
  }
  types_[id].add(&c);
}

void Engine::unindex_component(Component& c) {
  const int id = c.class_->type_id;
  if (id < static_cast<int>(types_.size())) types_[id].remove(&c);
  // Removal is tried on every hook list, whether or not the component's class uses that hook.
  for (auto& list : hook_lists_) list.remove(&c);
  pending_starts_.remove(&c);
}

Object* Engine::find_with_tag(std::string_view tag) const {
  auto it = tags_.find(std::string(tag));
  if (it == tags_.end()) return nullptr;
  for (Object* o : it->second)
    if (o->active()) return o;
  return nullptr;
}

std::vector<Object*> Engine::find_all_with_tag(std::string_view tag) const {
  std::vector<Object*> out;
  auto it = tags_.find(std::string(tag));
  if (it == tags_.end()) return out;
  for (Object* o : it->second)
    if (o->active()) out.push_back(o);
  return out;
}

Component* Engine::find_component(const ClassInfo& cls) const {
  // An id beyond types_ means no component of that class was ever indexed.
  if (cls.type_id < 0 || cls.type_id >= static_cast<int>(types_.size())) return nullptr;
  for (Component* c : types_[cls.type_id].items)
    if (c && c->object_->active()) return c;
  return nullptr;
}

std::vector<Component*> Engine::find_components(const ClassInfo& cls, bool include_inactive) const {
  std::vector<Component*> out;
  if (cls.type_id < 0 || cls.type_id >= static_cast<int>(types_.size())) return out;
  // include_inactive skips the place test as well as the active one, so the result is then not
  // limited to ObjectPlace::Scene.
  for (Component* c : types_[cls.type_id].items)
    if (c && (include_inactive || (c->object_->active() && c->object_->place_ == ObjectPlace::Scene))) out.push_back(c);
  return out;
}

}  // namespace zr
