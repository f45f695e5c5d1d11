#pragma once
// The engine: owns the scene tree, the clock, the find indexes, the lifecycle lists and the
// systems; timed routines and delayed calls live in its Scheduler (scheduler.h), scene
// switching in its SceneLoader (scene_loader.h). docs/engine.md lists what components use.
// Frame order:
//   1. clock: real dt (capped) -> scaled dt and the number of fixed steps
//   2. pending start calls
//   3. per fixed step: per-physics-step calls, systems' physics step (contacts dispatched)
//   4. systems before_update; per-frame calls; systems after_update
//   5. routines and delayed calls that are due (scaled queue, then real, then next-frame)
//   6. after-frame calls; systems after_late_update (drawing)
//   7. end of frame: destruction, scene switch or background load step
#include <memory>
#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/component.h"
#include "platform/core/events.h"
#include "platform/core/scene_loader.h"
#include "platform/core/scheduler.h"
#include "platform/core/system.h"

namespace zr {

struct TimeInfo {
  float delta_time = 0;           // scaled seconds of this frame (the fixed step inside physics steps)
  float unscaled_delta_time = 0;  // real seconds of this frame
  double time = 0;                // scaled seconds since the engine started
  double real_time = 0;           // real seconds since the engine started
  float fixed_delta_time = 0.02f;
  int64_t frame_count = 0;
};

namespace detail {
int new_system_slot();
// A dense number per system type, so a lookup by type is one index after the first.
template <class S>
int system_slot() {
  static const int slot = new_system_slot();
  return slot;
}
}  // namespace detail

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine driving the running game (the last one constructed that is still alive).
  static Engine* current();

  // ---- frames ----
  void frame(Nanos real_frame_time);
  void frame_seconds(double real_seconds) { frame(seconds_to_nanos(real_seconds)); }
  // A frame that takes longer than this (wall time) logs what ran in it, part by part.
  void set_slow_frame_seconds(double s) { slow_frame_seconds_ = s; }
  const TimeInfo& time() const { return time_; }
  float delta_time() const { return time_.delta_time; }
  // The scale the game runs at: 0 while a pause hold is on, else the one last set.
  float time_scale() const { return pause_holds_ > 0 ? 0.0f : clock_.time_scale(); }
  // The scale last set, which a hold leaves alone and hands back when it goes. Setting the
  // scale while held sets this one, so the game resumes at what it asked for meanwhile.
  float underlying_time_scale() const { return clock_.time_scale(); }
  void set_time_scale(float s) { clock_.set_time_scale(s); }
  const Clock& clock() const { return clock_; }
  // Puts the clock where a recorded run's clock was (replays; outside a frame).
  void restore_clock(const Clock::State& s) { clock_.restore(s); }
  // Pause holds (the pause panel, a full-screen ad, a lost window): while any is held,
  // scaled time stands still and the audio system pauses; the scale set beneath is kept.
  void hold_pause() { clock_.set_held(++pause_holds_ > 0); }
  void release_pause() {
    if (pause_holds_ > 0) --pause_holds_;
    clock_.set_held(pause_holds_ > 0);
  }
  bool pause_held() const { return pause_holds_ > 0; }
  bool in_fixed_step() const { return in_fixed_step_; }

  // ---- objects ----
  Object* create_object(std::string name, Object* parent = nullptr, ObjectPlace place = ObjectPlace::Scene);
  // Deep copy of a template tree; references inside it are remapped to the copy.
  Object* instantiate(const Object& original, Object* parent = nullptr);
  Object* instantiate(const Object& original, Vec3 position, Quat rotation, Object* parent = nullptr);
  // Copy into a place (the scene loader builds into Staging, then commits).
  Object* instantiate_in(const Object& original, Object* parent, ObjectPlace place);
  const std::vector<std::unique_ptr<Object>>& staged_roots() const { return staging_; }
  // Moves a staged root into the scene and activates it.
  void commit_staged(Object* root);
  void clear_staging();
  // Destroyed at the end of this frame, or after delay scaled seconds.
  void destroy(Object* object, float delay_seconds = 0);
  void destroy(Component* component);
  // Now, with disable and destroy calls; never from inside the object's own hooks.
  void destroy_immediate(Object* object);

  const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }
  const std::vector<std::unique_ptr<Object>>& template_roots() const { return templates_; }
  Object* find_path(std::string_view path) const;  // "Root/Child", "@Template/Child"

  // ---- finding (indexed) ----
  // By class, these match the registered class exactly: a subclass's component is not
  // found by its base (unlike Object::get<T>, which matches subclasses). Look for the
  // class the scene names, or for a role through get<Role>() on a known object.
  Object* find_with_tag(std::string_view tag) const;
  std::vector<Object*> find_all_with_tag(std::string_view tag) const;
  Component* find_component(const ClassInfo& cls) const;  // first on an active object
  std::vector<Component*> find_components(const ClassInfo& cls, bool include_inactive = false) const;
  template <class T>
  T* find() const {
    return static_cast<T*>(find_component(Registry::of<T>()));
  }
  template <class T>
  std::vector<T*> find_all(bool include_inactive = false) const {
    std::vector<T*> out;
    for (auto* c : find_components(Registry::of<T>(), include_inactive)) out.push_back(static_cast<T*>(c));
    return out;
  }

  // ---- what the view follows ----
  // The object the follow cameras and the shadow map keep to (the game names its vehicle
  // here); nullptr while unset or after the object is gone.
  void set_focus(Object* object) { focus_ = Handle<Object>(object); }
  Object* focus() const { return focus_.get(); }

  // ---- systems ----
  // A system may be added from inside another system's hook: the frame's loops index the
  // list, so the new one is called from its next hook on.
  template <class S>
  S* add_system(std::unique_ptr<S> s) {
    S* raw = s.get();
    systems_.push_back(std::move(s));
    system_cache_.clear();  // a new system may answer for a type that had none
    recheck_update_conditions();
    return raw;
  }
  // The first added system that is an S; remembered per type until the next add.
  template <class S>
  S* system() const {
    const auto slot = static_cast<size_t>(detail::system_slot<S>());
    if (slot < system_cache_.size() && system_cache_[slot].known) return static_cast<S*>(system_cache_[slot].system);
    S* found = nullptr;
    for (auto& s : systems_)
      if ((found = dynamic_cast<S*>(s.get()))) break;
    remember_system(slot, found);
    return found;
  }

  // ---- scenes (the SceneLoader does the work) ----
  void set_scene_source(SceneSource source) { scenes_.set_source(std::move(source)); }
  void set_build_list(std::vector<std::string> names) { scenes_.set_build_list(std::move(names)); }
  const std::vector<std::string>& build_list() const { return scenes_.build_list(); }
  // Loads at the end of this frame. Unknown names or indexes are logged and ignored.
  void load_scene(std::string_view name) { scenes_.load(name); }
  void load_scene(int build_index) { scenes_.load(build_index); }
  // Loads over the next frames; the old scene stays until the new one is built.
  std::shared_ptr<const SceneLoad> load_scene_async(std::string_view name) { return scenes_.load_async(name); }
  std::shared_ptr<const SceneLoad> load_scene_async(int build_index) { return scenes_.load_async(build_index); }
  // Loads now (outside a frame: tests, the console, start-up). Returns false on a bad file.
  bool load_scene_now(std::string_view name, std::string* error = nullptr) { return scenes_.load_now(name, error); }
  const std::string& scene_name() const { return scenes_.scene_name(); }
  int scene_build_index() const { return scenes_.build_index(); }
  // Discards the scene: everything except objects kept across loads.
  void unload_scene();

  // ---- routines and delayed calls (the Scheduler does the work) ----
  // Components call these through their own start_routine / invoke members.
  RoutineId start_routine(Component& owner, Routine routine) { return scheduler_.start_routine(owner, std::move(routine)); }
  void stop_routine(uint64_t id) { scheduler_.stop_routine(id); }
  void schedule_invoke(Component& c, const OpInfo& op, float delay, float repeat) {
    scheduler_.schedule_invoke(c, op, delay, repeat);
  }
  void cancel_invokes(const Component& c, const OpInfo* op) { scheduler_.cancel_invokes(c, op); }
  bool has_invoke(const Component& c, const OpInfo& op) const { return scheduler_.has_invoke(c, op); }
  size_t pending_invokes() const { return scheduler_.pending_invokes(); }
  const Scheduler& scheduler() const { return scheduler_; }

 private:
  friend class Object;
  friend class Component;
  friend class SceneLoader;

  // ---- lifecycle, used by Object and Component ----
  void on_tag_changed(Object& o, const std::string& old_tag);
  void component_live(Component& c, bool live);
  void activate_component(Component& c);
  void deactivate_component(Component& c, bool stop_routines);
  // ---- used by the SceneLoader ----
  void unload_previous(size_t old_templates);
  void scene_loaded();

  // Insertion-ordered list of components with holes; each member knows its slot.
  struct SlotList {
    std::vector<Component*> items;
    size_t holes = 0;
    int which = 0;      // index into Component::slots_
    int iterating = 0;  // loops walking the list by index right now
    void add(Component* c);
    void remove(Component* c);
    void compact();
  };

  void run_pending_starts();
  void run_hook_list(int which);
  void end_of_frame();
  void destroy_now(Object* o);
  void destroy_component_now(Component* c);
  void index_object(Object& o);
  void unindex_object(Object& o);
  void index_component(Component& c);
  void unindex_component(Component& c);
  void remember_system(size_t slot, void* system) const;
  // Whether a live component gets per-frame calls (its class may make them conditional).
  bool wants_update(const Component& c) const;
  void recheck_update_conditions();
  void copy_tree(const Object& src, Object* dst_parent, ObjectPlace place, CopyMap& map,
                 std::vector<std::pair<const Object*, Object*>>& pairs);

  Clock clock_;
  int pause_holds_ = 0;
  TimeInfo time_;
  bool in_fixed_step_ = false;
  int64_t frame_ = 0;
  double slow_frame_seconds_ = 1.0;
  uint64_t next_order_ = 1;

  std::vector<std::unique_ptr<Object>> roots_;
  std::vector<std::unique_ptr<Object>> templates_;
  std::vector<std::unique_ptr<Object>> staging_;

  std::unordered_map<std::string, std::vector<Object*>> tags_;
  std::vector<SlotList> types_;  // by ClassInfo::type_id
  // Which list a SlotList is (a component keeps its place in each by this number).
  enum HookList { kUpdate = 0, kLateUpdate = 1, kFixedUpdate = 2 };
  static constexpr int kPendingSlot = 3, kTypeSlot = 4;
  SlotList hook_lists_[3];       // by HookList
  SlotList pending_starts_;

  std::vector<Handle<Object>> destroy_list_;
  std::vector<Handle<Component>> destroy_components_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  Handle<Object> focus_;
  struct CachedSystem {
    void* system = nullptr;
    bool known = false;
  };
  mutable std::vector<CachedSystem> system_cache_;  // by detail::system_slot

  Scheduler scheduler_;
  SceneLoader scenes_;
  Engine* previous_current_ = nullptr;
  std::vector<std::unique_ptr<Object>>& root_list(ObjectPlace place);
};

}  // namespace zr
