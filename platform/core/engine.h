#pragma once
// The engine: owns the scene tree, the clock, timed routines and delayed calls, the find
// indexes, the systems and scene loading. Frame order:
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

// A scene being built from a file; the scene module implements it.
class SceneJob {
 public:
  virtual ~SceneJob() = default;
  // Does a slice of the work; returns true when every object is built (staged, inactive).
  virtual bool step(Engine& engine) = 0;
  virtual float progress() const = 0;   // 0..1
  virtual bool failed() const = 0;
  virtual const std::string& error() const = 0;
  // Moves the built roots into the scene and activates them, in file order.
  virtual void commit(Engine& engine) = 0;
};
using SceneSource = std::function<std::unique_ptr<SceneJob>(Engine&, const std::string& scene_name)>;

// Progress of a background load.
struct SceneLoad {
  std::string scene;
  float progress = 0;
  bool done = false;
  bool failed = false;
  std::string error;
};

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
  const TimeInfo& time() const { return time_; }
  float delta_time() const { return time_.delta_time; }
  // The scale the game runs at: 0 while a pause hold is on, else the one last set.
  float time_scale() const { return pause_holds_ > 0 ? 0.0f : clock_.time_scale(); }
  // The scale last set, which a hold leaves alone and hands back when it goes. Setting the
  // scale while held sets this one, so the game resumes at what it asked for meanwhile.
  float underlying_time_scale() const { return clock_.time_scale(); }
  void set_time_scale(float s) { clock_.set_time_scale(s); }
  const Clock& clock() const { return clock_; }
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

  // ---- systems ----
  template <class S>
  S* add_system(std::unique_ptr<S> s) {
    S* raw = s.get();
    systems_.push_back(std::move(s));
    return raw;
  }
  template <class S>
  S* system() const {
    for (auto& s : systems_)
      if (auto* t = dynamic_cast<S*>(s.get())) return t;
    return nullptr;
  }

  // ---- scenes ----
  void set_scene_source(SceneSource source) { scene_source_ = std::move(source); }
  void set_build_list(std::vector<std::string> names) { build_list_ = std::move(names); }
  const std::vector<std::string>& build_list() const { return build_list_; }
  // Loads at the end of this frame. Unknown names or indexes are logged and ignored.
  void load_scene(std::string_view name);
  void load_scene(int build_index);
  // Loads over the next frames; the old scene stays until the new one is built.
  std::shared_ptr<const SceneLoad> load_scene_async(std::string_view name);
  std::shared_ptr<const SceneLoad> load_scene_async(int build_index);
  // Loads now (outside a frame: tests, the console, start-up). Returns false on a bad file.
  bool load_scene_now(std::string_view name, std::string* error = nullptr);
  const std::string& scene_name() const { return scene_name_; }
  int scene_build_index() const;
  // Discards the scene: everything except objects kept across loads.
  void unload_scene();

  // ---- routines and delayed calls (used by Component) ----
  RoutineId start_routine(Component& owner, Routine routine);
  void stop_routine(uint64_t id);
  void schedule_wait(uint64_t record, std::coroutine_handle<> leaf, double seconds, bool real);
  void schedule_next_frame(uint64_t record, std::coroutine_handle<> leaf);
  void routine_failed(uint64_t record);
  void schedule_invoke(Component& c, const OpInfo& op, float delay, float repeat);
  void cancel_invokes(const Component& c, const OpInfo* op);
  bool has_invoke(const Component& c, const OpInfo& op) const;
  size_t pending_invokes() const;

  // ---- used by Object / Component ----
  void on_tag_changed(Object& o, const std::string& old_tag);
  void component_live(Component& c, bool live);
  void activate_component(Component& c);
  void deactivate_component(Component& c, bool stop_routines);

 private:
  struct Entry {
    Nanos due = 0;
    uint64_t seq = 0;
    int64_t frame = 0;  // frame it was scheduled in; never runs in that frame
    enum class Kind { Resume, Invoke, Destroy } kind = Kind::Resume;
    uint64_t record = 0;
    uint64_t token = 0;
    Handle<Component> component;
    const OpInfo* op = nullptr;
    Nanos repeat = 0;
    Handle<Object> object;
    bool operator>(const Entry& o) const { return due != o.due ? due > o.due : seq > o.seq; }
  };
  // Earliest due first; a plain heap so it can also be scanned and filtered in place.
  struct Queue {
    std::vector<Entry> heap;
    bool empty() const { return heap.empty(); }
    const Entry& top() const { return heap.front(); }
    void push(const Entry& e) {
      heap.push_back(e);
      std::push_heap(heap.begin(), heap.end(), std::greater<Entry>());
    }
    void pop() {
      std::pop_heap(heap.begin(), heap.end(), std::greater<Entry>());
      heap.pop_back();
    }
    template <class Pred>
    void remove_if(Pred pred) {
      std::erase_if(heap, pred);
      std::make_heap(heap.begin(), heap.end(), std::greater<Entry>());
    }
  };
  struct RoutineRecord {
    std::coroutine_handle<Routine::promise_type> top;
    std::coroutine_handle<> leaf;
    Handle<Component> owner;
    uint64_t token = 0;
    bool running = false;
    bool stop_requested = false;
  };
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

  bool prepare_wait(uint64_t record, std::coroutine_handle<> leaf, Entry& e);
  void run_queue(Queue& q, Nanos now);
  void run_entry(const Entry& e);
  void resume(uint64_t record);
  void destroy_record(uint64_t id);
  void run_pending_starts();
  void run_hook_list(int which);
  void end_of_frame();
  void destroy_now(Object* o);
  void destroy_component_now(Component* c);
  void index_object(Object& o);
  void unindex_object(Object& o);
  void index_component(Component& c);
  void unindex_component(Component& c);
  void unload_previous(size_t old_templates);
  void start_job(std::unique_ptr<SceneJob> job, std::shared_ptr<SceneLoad> status);
  void finish_job();
  std::string scene_for_index(int index) const;
  void copy_tree(const Object& src, Object* dst_parent, ObjectPlace place, CopyMap& map,
                 std::vector<std::pair<const Object*, Object*>>& pairs);

  Clock clock_;
  int pause_holds_ = 0;
  TimeInfo time_;
  bool in_fixed_step_ = false;
  int64_t frame_ = 0;
  uint64_t next_order_ = 1;
  uint64_t next_seq_ = 1;
  uint64_t next_record_ = 1;

  std::vector<std::unique_ptr<Object>> roots_;
  std::vector<std::unique_ptr<Object>> templates_;
  std::vector<std::unique_ptr<Object>> staging_;

  std::unordered_map<std::string, std::vector<Object*>> tags_;
  std::vector<SlotList> types_;  // by ClassInfo::type_id
  SlotList hook_lists_[3];       // update, late_update, fixed_update
  SlotList pending_starts_;

  Queue scaled_queue_;
  Queue real_queue_;
  std::vector<Entry> next_frame_;
  std::unordered_map<uint64_t, RoutineRecord> routines_;

  std::vector<Handle<Object>> destroy_list_;
  std::vector<Handle<Component>> destroy_components_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;

  SceneSource scene_source_;
  std::vector<std::string> build_list_;
  std::string scene_name_;
  std::string pending_scene_;
  std::unique_ptr<SceneJob> job_;
  std::shared_ptr<SceneLoad> job_status_;
  std::string job_scene_;
  size_t job_template_mark_ = 0;
  Engine* previous_current_ = nullptr;
  friend class Object;
  std::vector<std::unique_ptr<Object>>& root_list(ObjectPlace place);
};

}  // namespace zr
