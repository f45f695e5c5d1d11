/*
 * Creates, copies and destroys an engine's object trees, and moves their components in and out of
 * the per-hook lists as they become live or stop. A root is owned by the scene, staging or
 * template list, a child by its parent. Copies are built in staging, get their references
 * remapped, and are activated last, so hooks meet a finished tree. Destruction either queues a
 * pointer or runs at once through destroy_now, which stops routines and unindexes before memory
 * goes. Teardown and unloading tell the systems first, then take that same path.
 */
#include "platform/core/engine.h"

#include <algorithm>

#include "platform/core/log.h"

namespace zr {

namespace {
Engine* g_current = nullptr;
}  // namespace

// The component stores its own index for this list, so a second add is ignored. Compaction needs
// more than 64 holes that also fill over half the list: 65 holes in 129 entries qualify, 65 in 130
// do not.
void Engine::SlotList::add(Component* c) {
  if (c->slots_[which] >= 0) return;
  // Close holes now and then, but never under a loop that walks the list by index.
  if (!iterating && holes > 64 && holes * 2 > items.size()) compact();
  c->slots_[which] = static_cast<int32_t>(items.size());
  items.push_back(c);
}

void Engine::SlotList::remove(Component* c) {
  const int32_t at = c->slots_[which];
  if (at < 0) return;
  items[at] = nullptr;  // a hole: loops skip it, compact() closes it
  c->slots_[which] = -1;
  ++holes;
}

// Slides the entries down in order and rewrites each stored index: A, hole, B becomes A at 0 and B
// at 1. Indexes held by a running loop would go stale, hence the iterating check in add.
void Engine::SlotList::compact() {
  if (!holes) return;
  size_t out = 0;
  for (Component* c : items) {
    if (!c) continue;
    c->slots_[which] = static_cast<int32_t>(out);
    items[out++] = c;
  }
  items.resize(out);
  holes = 0;
}

// The counter is shared by the whole program, so a slot number means the same system in every
// engine's cache.
int detail::new_system_slot() {
  static int next = 0;
  return next++;
}

// Grows the cache to reach the slot: slot 5 on an empty cache makes six entries. The flag marks
// the slot as filled, even when the stored pointer is null.
void Engine::remember_system(size_t slot, void* system) const {
  if (system_cache_.size() <= slot) system_cache_.resize(slot + 1);
  system_cache_[slot] = {system, true};
}

// The scheduler's callback puts objects whose delay has run out on the same list that destroy uses
// without a delay.
Engine::Engine()
    : scheduler_(clock_, [this](Object* o) { destroy_list_.push_back(o); }), scenes_(*this) {
  // Each list's number is also its index into a component's slots_, so no two lists may share one.
  for (int i = 0; i < 3; ++i) hook_lists_[i].which = i;
  pending_starts_.which = kPendingSlot;
  previous_current_ = g_current;
  g_current = this;
  Registry::global();
}

Engine::~Engine() {
  // Tear the scene down with the usual disable/destroy calls so components can let go;
  // systems hear it first, as on any unload, so contacts end quietly.
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->scene_unloading();
  // Objects go before the scheduler and systems, because destroy_now still stops routines and runs
  // hooks that may use them.
  for (auto* list : {&roots_, &staging_, &templates_}) {
    while (!list->empty()) destroy_now(list->back().get());
  }
  scheduler_.clear();
  systems_.clear();
  system_cache_.clear();
  if (g_current == this) g_current = previous_current_;
}

Engine* Engine::current() { return g_current; }

std::vector<std::unique_ptr<Object>>& Engine::root_list(ObjectPlace place) {
  switch (place) {
    case ObjectPlace::Template: return templates_;
    case ObjectPlace::Staging: return staging_;
    default: return roots_;
  }
}

// ---- objects -------------------------------------------------------------------------

Object* Engine::create_object(std::string name, Object* parent, ObjectPlace place) {
  auto owned = std::unique_ptr<Object>(new Object(*this, std::move(name)));
  Object* o = owned.get();
  o->order_ = next_order_++;
  if (parent) {
    // A parent's place wins over the place argument, which counts only for roots.
    o->place_ = parent->place_;
    o->parent_ = parent;
    parent->children_.push_back(std::move(owned));
  } else {
    o->place_ = place;
    root_list(place).push_back(std::move(owned));
  }
  index_object(*o);
  o->refresh_active(parent ? parent->active() : true);
  return o;
}

void Engine::copy_tree(const Object& src, Object* dst_parent, ObjectPlace place, CopyMap& map,
                       std::vector<std::pair<const Object*, Object*>>& pairs) {
  // Built inactive and unplaced; activated as a whole once every reference is remapped.
  Object* o = create_object(src.name(), dst_parent, place);
  o->active_self_ = src.active_self_;
  o->tag_ = src.tag_;
  if (o->tag_ != "Untagged") on_tag_changed(*o, "Untagged");
  o->local_position_ = src.local_position_;
  o->local_rotation_ = src.local_rotation_;
  o->local_scale_ = src.local_scale_;
  o->touch();
  // Objects and components both go into the map, so references inside the tree lead to the copies
  // while outside ones stay.
  map[&src] = o;
  pairs.emplace_back(&src, o);
  for (const auto& c : src.components_) {
    if (!c->class_->create) continue;
    auto copy = c->class_->create();
    Component* raw = copy.get();
    raw->object_ = o;
    raw->class_ = c->class_;
    raw->enabled_ = c->enabled_;
    raw->order_ = next_order_++;
    o->components_.push_back(std::move(copy));
    index_component(*raw);
    map[c.get()] = raw;
  }
  for (const auto& ch : src.children_) copy_tree(*ch, o, place, map, pairs);
}

Object* Engine::instantiate(const Object& original, Object* parent) {
  return instantiate_in(original, parent, ObjectPlace::Scene);
}

void Engine::commit_staged(Object* root) {
  for (auto it = staging_.begin(); it != staging_.end(); ++it) {
    if (it->get() != root) continue;
    std::unique_ptr<Object> owned = std::move(*it);
    staging_.erase(it);
    root->set_place(ObjectPlace::Scene);
    roots_.push_back(std::move(owned));
    // Activation comes after the move into roots_, so hooks find the object already in the scene.
    // A root that is not staged is left alone.
    root->refresh_active(true);
    return;
  }
}

void Engine::clear_staging() {
  while (!staging_.empty()) destroy_now(staging_.back().get());
}

Object* Engine::instantiate_in(const Object& original, Object* parent, ObjectPlace place) {
  CopyMap map;
  std::vector<std::pair<const Object*, Object*>> pairs;
  copy_tree(original, nullptr, ObjectPlace::Staging, map, pairs);
  // Fields wait for this second pass because a reference may point to an object copied later,
  // which has no map entry until the whole tree exists.
  for (auto& [src, dst] : pairs)
    for (size_t i = 0; i < src->components_.size(); ++i) {
      const Component& sc = *src->components_[i];
      Component& dc = *dst->components_[i];
      for (const auto& f : sc.class_->fields)
        f.codec->copy(f.address(const_cast<Component*>(&sc)), f.address(&dc), map);
    }
  Object* root = pairs.front().second;
  // Place it: the copy keeps the original's world transform unless moved afterwards.
  std::unique_ptr<Object> owned;
  for (auto it = staging_.begin(); it != staging_.end(); ++it)
    if (it->get() == root) {
      owned = std::move(*it);
      staging_.erase(it);
      break;
    }
  if (parent) {
    root->parent_ = parent;
    Object::shift_followed(parent, root->followed_below_);
    root->set_place(parent->place_);
    parent->children_.push_back(std::move(owned));
  } else {
    root->set_place(place);
    root_list(place).push_back(std::move(owned));
  }
  // Without the old parent, local values alone would shift the copy: local x 2 under an unrotated,
  // unscaled parent at x 10 must become 12. When a new parent is given, the local values are kept.
  if (!parent && original.parent()) {
    root->local_position_ = original.position();
    root->local_rotation_ = original.rotation();
    root->local_scale_ = original.lossy_scale();
    root->touch();
  }
  root->refresh_active(parent ? parent->active() : true);
  return root;
}

Object* Engine::instantiate(const Object& original, Vec3 position, Quat rotation, Object* parent) {
  // Creation calls see the final pose, as they would for an object placed in the scene.
  const bool was_active = original.active_self_;
  // The copy inherits this flag and so stays inactive until posed. Writing the field directly runs
  // no hooks on the original, and it is restored straight after the copy.
  const_cast<Object&>(original).active_self_ = false;
  Object* root = instantiate(original, parent);
  const_cast<Object&>(original).active_self_ = was_active;
  root->set_position(position);
  root->set_rotation(rotation);
  root->set_active(was_active);
  return root;
}

void Engine::destroy(Object* object, float delay_seconds) {
  if (!object) return;
  // A zero or negative delay joins the queue directly; nothing is destroyed inside this call.
  if (delay_seconds > 0) {
    scheduler_.destroy_later(object, delay_seconds);
    return;
  }
  destroy_list_.push_back(object);
}

void Engine::destroy(Component* component) {
  if (component) destroy_components_.push_back(component);
}

void Engine::destroy_immediate(Object* object) {
  if (object) destroy_now(object);
}

void Engine::destroy_now(Object* o) {
  if (o->destroying_) return;
  // Disable calls run for the whole subtree first, then destroy calls, then memory goes.
  o->destroying_ = true;
  if (o->active_in_hierarchy_) o->refresh_active(false);
  while (!o->children_.empty()) destroy_now(o->children_.back().get());
  for (auto& c : o->components_) {
    if (c->awoken_ && !c->destroying_) {
      c->destroying_ = true;
      c->on_destroy();
    }
  }
  // A separate pass after every on_destroy, so routines started there are caught too. The id list
  // is copied because stopping a routine may change the original.
  for (auto& c : o->components_) {
    for (auto id : std::vector<uint64_t>(c->routines_)) scheduler_.stop_routine(id);
    unindex_component(*c);
  }
  unindex_object(*o);
  auto& list = o->sibling_list();
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == o) {
      // Taken out of the list first, so the destructor runs when the siblings are already
      // consistent.
      std::unique_ptr<Object> doomed = std::move(*it);
      list.erase(it);
      doomed.reset();
      return;
    }
}

void Engine::destroy_component_now(Component* c) {
  if (c->destroying_) return;
  deactivate_component(*c, true);
  c->destroying_ = true;
  if (c->awoken_) c->on_destroy();
  // Routines were stopped before on_disable; this second round catches those started by on_disable
  // or on_destroy.
  for (auto id : std::vector<uint64_t>(c->routines_)) scheduler_.stop_routine(id);
  unindex_component(*c);
  auto& list = c->object_->components_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == c) {
      std::unique_ptr<Component> doomed = std::move(*it);
      list.erase(it);
      return;
    }
}

Object* Engine::find_path(std::string_view path) const {
  // "@Template/Child" searches the templates for "Template/Child"; an empty path goes to the scene
  // roots.
  if (!path.empty() && path[0] == '@') return find_in_list(templates_, path.substr(1));
  return find_in_list(roots_, path);
}

// ---- lifecycle -----------------------------------------------------------------------

void Engine::activate_component(Component& c) {
  if (c.destroying_) return;
  if (!c.awoken_) {
    // Marked before the call, so activation triggered from inside awake cannot run it twice.
    // Disabled components on an active object are awoken too.
    c.awoken_ = true;
    c.awake();
    if (!c.object_->active()) return;  // awake deactivated its own object
  }
  if (c.enabled_ && !c.live_) component_live(c, true);
}

void Engine::deactivate_component(Component& c, bool stop_routines) {
  if (stop_routines)
    for (auto id : std::vector<uint64_t>(c.routines_)) scheduler_.stop_routine(id);
  if (c.live_) component_live(c, false);
}

void Engine::component_live(Component& c, bool live) {
  if (live) {
    c.live_ = true;
    const auto& h = c.class_->hooks;
    if (wants_update(c)) hook_lists_[kUpdate].add(&c);
    if (h.late_update) hook_lists_[kLateUpdate].add(&c);
    if (h.fixed_update) hook_lists_[kFixedUpdate].add(&c);
    // Going inactive does not clear the pending start, so a component toggled before its start
    // must not be queued again.
    if (!c.started_ && !c.start_queued_) {
      c.start_queued_ = true;
      pending_starts_.add(&c);
    }
    c.on_enable();
  } else {
    // Cleared and unlisted before on_disable, so the hook cannot trigger a second disable.
    c.live_ = false;
    for (auto& list : hook_lists_) list.remove(&c);
    c.on_disable();
  }
}

// ---- scenes --------------------------------------------------------------------------

void Engine::scene_loaded() {
  // A scene's physics steps keep the same pace against its frames however long the scene
  // before it ran: the same inputs then play the same run.
  clock_.restart_steps();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->scene_loaded();
}

void Engine::unload_scene() { unload_previous(templates_.size()); }

// With 3 old templates and 5 in the list, the first three go and the new file's two stay.
void Engine::unload_previous(size_t old_templates) {
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->scene_unloading();
  // Kept objects (and their routines and delayed calls) survive; the rest goes, with the
  // old scene's templates (the first old_templates of the list; the new file's follow).
  std::vector<Object*> doomed;
  // Collected first, because destroy_now erases from roots_ and would break a loop over it.
  for (auto& o : roots_)
    if (!o->keep_on_load_) doomed.push_back(o.get());
  for (Object* o : doomed) destroy_now(o);
  std::vector<Object*> old_tpl;
  for (size_t i = 0; i < old_templates && i < templates_.size(); ++i) old_tpl.push_back(templates_[i].get());
  for (Object* o : old_tpl) destroy_now(o);
  // Queued pointers may name objects just freed, so none may outlive the unload.
  destroy_list_.clear();
  destroy_components_.clear();
  scheduler_.drop_dead_entries();
}

}  // namespace zr
