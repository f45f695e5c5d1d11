#include "platform/core/engine.h"

#include <algorithm>

#include "platform/core/log.h"

namespace zr {

namespace {
Engine* g_current = nullptr;
enum HookList { kUpdate = 0, kLateUpdate = 1, kFixedUpdate = 2 };

constexpr int kPendingSlot = 3;
constexpr int kTypeSlot = 4;
}  // namespace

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

Engine::Engine() {
  for (int i = 0; i < 3; ++i) hook_lists_[i].which = i;
  pending_starts_.which = kPendingSlot;
  previous_current_ = g_current;
  g_current = this;
  Registry::global();
}

Engine::~Engine() {
  // Tear the scene down with the usual disable/destroy calls so components can let go;
  // systems hear it first, as on any unload, so contacts end quietly.
  for (auto& sys : systems_) sys->scene_unloading();
  for (auto* list : {&roots_, &staging_, &templates_}) {
    while (!list->empty()) destroy_now(list->back().get());
  }
  for (auto& [id, r] : routines_)
    if (r.top) r.top.destroy();
  routines_.clear();
  systems_.clear();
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
    root->set_place(parent->place_);
    parent->children_.push_back(std::move(owned));
  } else {
    root->set_place(place);
    root_list(place).push_back(std::move(owned));
  }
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
  if (delay_seconds > 0) {
    Entry e;
    e.kind = Entry::Kind::Destroy;
    e.object = object;
    e.due = clock_.scaled_time() + seconds_to_nanos(delay_seconds);
    e.seq = next_seq_++;
    e.frame = frame_;
    scaled_queue_.push(e);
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
  for (auto& c : o->components_) {
    for (auto id : std::vector<uint64_t>(c->routines_)) stop_routine(id);
    unindex_component(*c);
  }
  unindex_object(*o);
  auto& list = o->sibling_list();
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == o) {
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
  for (auto id : std::vector<uint64_t>(c->routines_)) stop_routine(id);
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
  if (!path.empty() && path[0] == '@') return find_in_list(templates_, path.substr(1));
  return find_in_list(roots_, path);
}

// ---- indexes -------------------------------------------------------------------------

void Engine::index_object(Object& o) {
  if (o.tag_ != "Untagged") tags_[o.tag_].push_back(&o);
}

void Engine::unindex_object(Object& o) {
  if (o.tag_ == "Untagged") return;
  auto it = tags_.find(o.tag_);
  if (it == tags_.end()) return;
  auto& v = it->second;
  v.erase(std::remove(v.begin(), v.end(), &o), v.end());
}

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
    v.insert(pos, &o);
  }
}

void Engine::index_component(Component& c) {
  if (!c.order_) c.order_ = next_order_++;
  const int id = c.class_->type_id;
  while (static_cast<int>(types_.size()) <= id) {
    types_.emplace_back();
    types_.back().which = kTypeSlot;
  }
  types_[id].add(&c);
}

void Engine::unindex_component(Component& c) {
  const int id = c.class_->type_id;
  if (id < static_cast<int>(types_.size())) types_[id].remove(&c);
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
  if (cls.type_id < 0 || cls.type_id >= static_cast<int>(types_.size())) return nullptr;
  for (Component* c : types_[cls.type_id].items)
    if (c && c->object_->active()) return c;
  return nullptr;
}

std::vector<Component*> Engine::find_components(const ClassInfo& cls, bool include_inactive) const {
  std::vector<Component*> out;
  if (cls.type_id < 0 || cls.type_id >= static_cast<int>(types_.size())) return out;
  for (Component* c : types_[cls.type_id].items)
    if (c && (include_inactive || (c->object_->active() && c->object_->place_ == ObjectPlace::Scene))) out.push_back(c);
  return out;
}

// ---- lifecycle -----------------------------------------------------------------------

void Engine::activate_component(Component& c) {
  if (c.destroying_) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    c.awake();
    if (!c.object_->active()) return;  // awake deactivated its own object
  }
  if (c.enabled_ && !c.live_) component_live(c, true);
}

void Engine::deactivate_component(Component& c, bool stop_routines) {
  if (stop_routines)
    for (auto id : std::vector<uint64_t>(c.routines_)) stop_routine(id);
  if (c.live_) component_live(c, false);
}

void Engine::component_live(Component& c, bool live) {
  if (live) {
    c.live_ = true;
    const auto& h = c.class_->hooks;
    if (h.update) hook_lists_[kUpdate].add(&c);
    if (h.late_update) hook_lists_[kLateUpdate].add(&c);
    if (h.fixed_update) hook_lists_[kFixedUpdate].add(&c);
    if (!c.started_ && !c.start_queued_) {
      c.start_queued_ = true;
      pending_starts_.add(&c);
    }
    c.on_enable();
  } else {
    c.live_ = false;
    for (auto& list : hook_lists_) list.remove(&c);
    c.on_disable();
  }
}

void Engine::run_pending_starts() {
  // Starts queued while starting run in the same pass, in the order they were queued.
  auto& items = pending_starts_.items;
  ++pending_starts_.iterating;
  for (size_t i = 0; i < items.size(); ++i) {
    Component* c = items[i];
    if (!c) continue;
    pending_starts_.remove(c);
    c->start_queued_ = false;
    if (c->started_ || !c->live_) continue;
    c->started_ = true;
    c->start();
  }
  --pending_starts_.iterating;
  items.clear();
  pending_starts_.holes = 0;
}

void Engine::run_hook_list(int which) {
  auto& list = hook_lists_[which];
  list.compact();
  const size_t n = list.items.size();  // components enabled during the loop wait for the next one
  ++list.iterating;
  for (size_t i = 0; i < n; ++i) {
    Component* c = list.items[i];
    if (!c || !c->started_) continue;
    switch (which) {
      case kUpdate: c->update(); break;
      case kLateUpdate: c->late_update(); break;
      default: c->fixed_update(); break;
    }
  }
  --list.iterating;
}

// ---- frame ---------------------------------------------------------------------------

void Engine::frame(Nanos real_frame_time) {
  ++frame_;
  const ClockTick tick = clock_.advance(real_frame_time);
  time_.unscaled_delta_time = static_cast<float>(nanos_to_seconds(tick.real_dt));
  time_.real_time = nanos_to_seconds(clock_.real_time());
  time_.frame_count = frame_;
  time_.fixed_delta_time = static_cast<float>(nanos_to_seconds(clock_.config().fixed_step));

  run_pending_starts();
  for (int s = 0; s < tick.fixed_steps; ++s) {
    in_fixed_step_ = true;
    clock_.begin_fixed_step();
    time_.delta_time = time_.fixed_delta_time;
    time_.time = nanos_to_seconds(clock_.fixed_time());
    run_hook_list(kFixedUpdate);
    for (auto& sys : systems_) sys->physics_step(time_.fixed_delta_time);
    in_fixed_step_ = false;
    run_pending_starts();
  }
  time_.delta_time = static_cast<float>(nanos_to_seconds(tick.scaled_dt));
  time_.time = nanos_to_seconds(clock_.scaled_time());

  for (auto& sys : systems_) sys->before_update();
  run_hook_list(kUpdate);
  for (auto& sys : systems_) sys->after_update();

  run_queue(scaled_queue_, clock_.scaled_time());
  run_queue(real_queue_, clock_.real_time());
  if (!next_frame_.empty()) {
    std::vector<Entry> due;
    std::vector<Entry> later;
    for (auto& e : next_frame_) (e.frame < frame_ ? due : later).push_back(e);
    next_frame_ = std::move(later);
    for (auto& e : due) run_entry(e);
  }

  run_hook_list(kLateUpdate);
  for (auto& sys : systems_) sys->after_late_update();
  end_of_frame();
}

void Engine::run_queue(Queue& q, Nanos now) {
  std::vector<Entry> too_new;  // scheduled this frame: they wait for a later one
  while (!q.empty() && q.top().due <= now) {
    Entry e = q.top();
    q.pop();
    if (e.frame >= frame_) {
      too_new.push_back(e);
      continue;
    }
    run_entry(e);
  }
  for (auto& e : too_new) q.push(e);
}

void Engine::run_entry(const Entry& e) {
  switch (e.kind) {
    case Entry::Kind::Resume: {
      auto it = routines_.find(e.record);
      if (it == routines_.end() || it->second.token != e.token) return;
      resume(e.record);
      break;
    }
    case Entry::Kind::Invoke: {
      Component* c = e.component.get();
      if (!c || c->destroying_ || !e.op) return;
      if (e.repeat > 0) {
        Entry again = e;
        again.due = e.due + e.repeat;
        again.seq = next_seq_++;
        again.frame = frame_;
        scaled_queue_.push(again);
      }
      e.op->call(static_cast<Component*>(c), Arg{});
      break;
    }
    case Entry::Kind::Destroy:
      if (Object* o = e.object.get()) destroy_list_.push_back(o);
      break;
  }
}

void Engine::end_of_frame() {
  while (!destroy_components_.empty() || !destroy_list_.empty()) {
    auto comps = std::move(destroy_components_);
    destroy_components_.clear();
    for (auto& h : comps)
      if (Component* c = h.get()) destroy_component_now(c);
    auto objs = std::move(destroy_list_);
    destroy_list_.clear();
    for (auto& h : objs)
      if (Object* o = h.get()) destroy_now(o);
  }
  if (job_) {
    finish_job();
  } else if (!pending_scene_.empty()) {
    std::string name = std::move(pending_scene_);
    pending_scene_.clear();
    std::string error;
    load_scene_now(name, &error);
  }
}

// ---- routines ------------------------------------------------------------------------

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& ex) {
    log_line(std::string("routine stopped by an error: ") + ex.what());
  } catch (...) {
    log_line("routine stopped by an unknown error");
  }
  if (engine) engine->routine_failed(record);
}

void Engine::routine_failed(uint64_t record) {
  auto it = routines_.find(record);
  if (it != routines_.end()) it->second.stop_requested = true;
}

RoutineId Engine::start_routine(Component& owner, Routine routine) {
  auto h = routine.release();
  if (!h) return {};
  if (owner.destroying_ || !owner.object_->active()) {
    // As with an inactive object in any engine of this kind: the routine does not start.
    log_line("routine not started: " + owner.object_->name() + " is inactive");
    h.destroy();
    return {};
  }
  const uint64_t id = next_record_++;
  h.promise().engine = this;
  h.promise().record = id;
  RoutineRecord rec;
  rec.top = h;
  rec.leaf = h;
  rec.owner = &owner;
  routines_.emplace(id, rec);
  owner.routines_.push_back(id);
  resume(id);
  return RoutineId{id};
}

void Engine::resume(uint64_t id) {
  auto it = routines_.find(id);
  if (it == routines_.end()) return;
  it->second.running = true;
  it->second.token++;  // any older queue entry for this routine is stale now
  auto leaf = it->second.leaf;
  leaf.resume();
  it = routines_.find(id);
  if (it == routines_.end()) return;
  it->second.running = false;
  if (it->second.top.done() || it->second.stop_requested) destroy_record(id);
}

void Engine::stop_routine(uint64_t id) {
  auto it = routines_.find(id);
  if (it == routines_.end()) return;
  if (it->second.running) {
    it->second.stop_requested = true;  // ends when it next waits
    it->second.token++;
    return;
  }
  destroy_record(id);
}

void Engine::destroy_record(uint64_t id) {
  auto it = routines_.find(id);
  if (it == routines_.end()) return;
  RoutineRecord rec = it->second;
  routines_.erase(it);
  if (Component* owner = rec.owner.get()) {
    auto& v = owner->routines_;
    v.erase(std::remove(v.begin(), v.end(), id), v.end());
  }
  rec.top.destroy();
}

// Records where a routine waits; returns false when it must not be woken (stopped).
bool Engine::prepare_wait(uint64_t record, std::coroutine_handle<> leaf, Entry& e) {
  auto it = routines_.find(record);
  if (it == routines_.end()) return false;
  auto& rec = it->second;
  rec.leaf = leaf;
  if (rec.stop_requested) return false;
  e.kind = Entry::Kind::Resume;
  e.record = record;
  e.token = rec.token;  // resume() bumps the token, so this entry is the only live one
  e.seq = next_seq_++;
  e.frame = frame_;
  return true;
}

void Engine::schedule_wait(uint64_t record, std::coroutine_handle<> leaf, double seconds, bool real) {
  Entry e;
  if (!prepare_wait(record, leaf, e)) return;
  const Nanos d = seconds > 0 ? seconds_to_nanos(seconds) : 0;
  if (real) {
    e.due = clock_.real_time() + d;
    real_queue_.push(e);
  } else {
    e.due = clock_.scaled_time() + d;
    scaled_queue_.push(e);
  }
}

void Engine::schedule_next_frame(uint64_t record, std::coroutine_handle<> leaf) {
  Entry e;
  if (prepare_wait(record, leaf, e)) next_frame_.push_back(e);
}

void WaitSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  auto& p = h.promise();
  if (p.engine) p.engine->schedule_wait(p.record, h, seconds, real);
}

void WaitFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  auto& p = h.promise();
  if (p.engine) p.engine->schedule_next_frame(p.record, h);
}

// ---- delayed calls -------------------------------------------------------------------

void Engine::schedule_invoke(Component& c, const OpInfo& op, float delay, float repeat) {
  Entry e;
  e.kind = Entry::Kind::Invoke;
  e.component = &c;
  e.op = &op;
  e.due = clock_.scaled_time() + (delay > 0 ? seconds_to_nanos(delay) : 0);
  e.repeat = repeat > 0 ? seconds_to_nanos(repeat) : 0;
  e.seq = next_seq_++;
  e.frame = frame_;
  scaled_queue_.push(e);
}

void Engine::cancel_invokes(const Component& c, const OpInfo* op) {
  scaled_queue_.remove_if([&](const Entry& e) {
    return e.kind == Entry::Kind::Invoke && e.component.get() == &c && (!op || e.op == op);
  });
}

bool Engine::has_invoke(const Component& c, const OpInfo& op) const {
  return std::any_of(scaled_queue_.heap.begin(), scaled_queue_.heap.end(), [&](const Entry& e) {
    return e.kind == Entry::Kind::Invoke && e.component.get() == &c && e.op == &op;
  });
}

size_t Engine::pending_invokes() const {
  return static_cast<size_t>(std::count_if(scaled_queue_.heap.begin(), scaled_queue_.heap.end(), [](const Entry& e) {
    return e.kind == Entry::Kind::Invoke && e.component.get();
  }));
}

// ---- scenes --------------------------------------------------------------------------

std::string Engine::scene_for_index(int index) const {
  if (index < 0 || index >= static_cast<int>(build_list_.size())) return {};
  return build_list_[index];
}

int Engine::scene_build_index() const {
  for (size_t i = 0; i < build_list_.size(); ++i)
    if (build_list_[i] == scene_name_) return static_cast<int>(i);
  return -1;
}

void Engine::load_scene(std::string_view name) { pending_scene_ = std::string(name); }

void Engine::load_scene(int build_index) {
  const std::string name = scene_for_index(build_index);
  if (name.empty()) {
    log_line("no scene at build index " + std::to_string(build_index));
    return;
  }
  load_scene(name);
}

std::shared_ptr<const SceneLoad> Engine::load_scene_async(std::string_view name) {
  auto status = std::make_shared<SceneLoad>();
  status->scene = std::string(name);
  if (!scene_source_) {
    status->failed = status->done = true;
    status->error = "no scene source";
    return status;
  }
  if (job_) {  // one background load at a time: the newer request wins
    job_.reset();
    job_status_->failed = job_status_->done = true;
    job_status_->error = "replaced by a newer load";
    clear_staging();
  }
  start_job(scene_source_(*this, status->scene), status);
  return status;
}

std::shared_ptr<const SceneLoad> Engine::load_scene_async(int build_index) {
  const std::string name = scene_for_index(build_index);
  if (name.empty()) {
    auto status = std::make_shared<SceneLoad>();
    status->failed = status->done = true;
    status->error = "no scene at build index " + std::to_string(build_index);
    log_line(status->error);
    return status;
  }
  return load_scene_async(name);
}

void Engine::start_job(std::unique_ptr<SceneJob> job, std::shared_ptr<SceneLoad> status) {
  job_template_mark_ = templates_.size();
  job_ = std::move(job);
  job_status_ = std::move(status);
  job_scene_ = job_status_->scene;
}

void Engine::finish_job() {
  // One slice per frame; the old scene runs on until the new one is ready.
  const bool built = job_->step(*this);
  job_status_->progress = job_->progress();
  if (job_->failed()) {
    job_status_->failed = job_status_->done = true;
    job_status_->error = job_->error();
    log_line(job_->error());
    clear_staging();
    job_.reset();
    return;
  }
  if (!built) return;
  auto job = std::move(job_);
  unload_previous(job_template_mark_);
  scene_name_ = job_scene_;
  job->commit(*this);
  job_status_->progress = 1;
  job_status_->done = true;
  for (auto& sys : systems_) sys->scene_loaded();
}

bool Engine::load_scene_now(std::string_view name, std::string* error) {
  if (!scene_source_) {
    if (error) *error = "no scene source";
    return false;
  }
  const size_t mark = templates_.size();
  auto job = scene_source_(*this, std::string(name));
  while (!job->failed() && !job->step(*this)) {
  }
  if (job->failed()) {
    log_line(job->error());
    if (error) *error = job->error();
    clear_staging();
    return false;
  }
  unload_previous(mark);
  scene_name_ = std::string(name);
  job->commit(*this);
  for (auto& sys : systems_) sys->scene_loaded();
  return true;
}

void Engine::unload_scene() { unload_previous(templates_.size()); }

void Engine::unload_previous(size_t old_templates) {
  for (auto& sys : systems_) sys->scene_unloading();
  // Kept objects (and their routines and delayed calls) survive; the rest goes, with the
  // old scene's templates (the first old_templates of the list; the new file's follow).
  std::vector<Object*> doomed;
  for (auto& o : roots_)
    if (!o->keep_on_load_) doomed.push_back(o.get());
  for (Object* o : doomed) destroy_now(o);
  std::vector<Object*> old_tpl;
  for (size_t i = 0; i < old_templates && i < templates_.size(); ++i) old_tpl.push_back(templates_[i].get());
  for (Object* o : old_tpl) destroy_now(o);
  destroy_list_.clear();
  destroy_components_.clear();
  // Queue entries of destroyed components and routines are dead handles; drop them now.
  auto alive = [this](const Entry& e) {
    switch (e.kind) {
      case Entry::Kind::Resume: return routines_.count(e.record) > 0;
      case Entry::Kind::Invoke: return static_cast<bool>(e.component);
      default: return static_cast<bool>(e.object);
    }
  };
  auto dead = [&](const Entry& e) { return !alive(e); };
  scaled_queue_.remove_if(dead);
  real_queue_.remove_if(dead);
  std::erase_if(next_frame_, dead);
}

}  // namespace zr
