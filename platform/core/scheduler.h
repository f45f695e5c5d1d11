#pragma once
// The engine's timetable: timed routines, delayed calls by operation name and delayed
// destruction. Three queues run once a frame, after the per-frame calls: scaled waits (and
// delayed calls, delayed destruction), then real-time waits, then one-frame waits. Nothing
// scheduled in a frame runs in that same frame. Components reach it through their own
// start_routine / invoke calls; the awaitables of routine.h register their waits here.
#include <algorithm>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"

namespace zr {

class Component;
class Object;
struct OpInfo;

class Scheduler {
 public:
  // `destroy_due` receives objects whose delayed destruction came due.
  Scheduler(const Clock& clock, std::function<void(Object*)> destroy_due);
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Starts a routine owned by `owner`; it runs at once up to its first wait. An inactive
  // or dying owner gets no routine (logged).
  RoutineId start_routine(Component& owner, Routine routine);
  // Ends a routine; one that is running right now ends when it next waits.
  void stop_routine(uint64_t id);
  size_t running_routines() const { return routines_.size(); }

  void schedule_invoke(Component& c, const OpInfo& op, float delay, float repeat);
  void cancel_invokes(const Component& c, const OpInfo* op);  // op null: all of them
  bool has_invoke(const Component& c, const OpInfo& op) const;
  size_t pending_invokes() const;

  void destroy_later(Object* object, float delay_seconds);

  // ---- driven by the engine ----
  // The frame being run: entries made in it wait for a later one.
  void begin_frame(int64_t frame) { frame_ = frame; }
  // Runs whatever is due: scaled queue, then real, then next-frame waits.
  void run_due();
  // Drops entries whose routine, component or object is gone (after a scene unload).
  void drop_dead_entries();
  // Destroys every routine frame (engine teardown).
  void clear();

 private:
  friend struct WaitSeconds;
  friend struct WaitFrame;
  friend struct Routine::promise_type;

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

  // Used by the awaitables and the routine promise.
  void schedule_wait(uint64_t record, std::coroutine_handle<> leaf, double seconds, bool real);
  void schedule_next_frame(uint64_t record, std::coroutine_handle<> leaf);
  void routine_failed(uint64_t record);

  bool prepare_wait(uint64_t record, std::coroutine_handle<> leaf, Entry& e);
  void run_queue(Queue& q, Nanos now);
  void run_entry(const Entry& e);
  void resume(uint64_t record);
  void destroy_record(uint64_t id);

  const Clock& clock_;
  std::function<void(Object*)> destroy_due_;
  int64_t frame_ = 0;
  uint64_t next_seq_ = 1;
  uint64_t next_record_ = 1;
  Queue scaled_queue_;
  Queue real_queue_;
  std::vector<Entry> next_frame_;
  std::unordered_map<uint64_t, RoutineRecord> routines_;
};

}  // namespace zr
