/*
 * Keeps entries for waiting routines, delayed calls and delayed destruction, and runs those that
 * have come due when run_due is called. A wait suspends a coroutine, prepare_wait stamps an entry
 * with the record, its token and the current frame, and run_entry later leads back into resume.
 * Entries hold handles and ids and own nothing, so each is checked again when it comes due.
 * begin_frame has to advance the frame number before run_due, or entries of the previous frame
 * still count as new.
 */
#include "platform/core/scheduler.h"

#include <exception>
#include <string>

#include "platform/core/component.h"
#include "platform/core/log.h"

namespace zr {

Scheduler::Scheduler(const Clock& clock, std::function<void(Object*)> destroy_due)
    : clock_(clock), destroy_due_(std::move(destroy_due)) {}

Scheduler::~Scheduler() { clear(); }

void Scheduler::clear() {
  for (auto& [id, r] : routines_)
    if (r.top) r.top.destroy();
  routines_.clear();
}

void Scheduler::run_due() {
  run_queue(scaled_queue_, clock_.scaled_time());
  run_queue(real_queue_, clock_.real_time());
  if (!next_frame_.empty()) {
    std::vector<Entry> due;
    std::vector<Entry> later;
    // Splitting first, and putting later back before any entry runs, lets a resumed routine append
    // its next wait to next_frame_ without disturbing the loop below.
    for (auto& e : next_frame_) (e.frame < frame_ ? due : later).push_back(e);
    next_frame_ = std::move(later);
    for (auto& e : due) run_entry(e);
  }
}

void Scheduler::run_queue(Queue& q, Nanos now) {
  std::vector<Entry> too_new;  // scheduled this frame: they wait for a later one
  while (!q.empty() && q.top().due <= now) {
    // Copied, not referenced: run_entry can push into this same queue and move its storage.
    Entry e = q.top();
    q.pop();
    // A zero delay asked for in frame 7 is already due in frame 7. Setting it aside lets the loop
    // get past it and end.
    if (e.frame >= frame_) {
      too_new.push_back(e);
      continue;
    }
    run_entry(e);
  }
  for (auto& e : too_new) q.push(e);
}

void Scheduler::run_entry(const Entry& e) {
  switch (e.kind) {
    case Entry::Kind::Resume: {
      auto it = routines_.find(e.record);
      // The routine may have ended, or been resumed or stopped, since this entry was made; a
      // changed token marks the entry as stale.
      if (it == routines_.end() || it->second.token != e.token) return;
      resume(e.record);
      break;
    }
    case Entry::Kind::Invoke: {
      Component* c = e.component.get();
      if (!c || c->destroying_ || !e.op) return;
      if (e.repeat > 0) {
        // Queued before the call so that the operation can cancel its own repeat. It counts from
        // the due time, not from now: due at 1.0 s, repeating every 0.5 s and run at 1.2 s, it is
        // next due at 1.5 s. The frame stamp limits a late repeat to one call per frame.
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
      if (Object* o = e.object.get()) destroy_due_(o);
      break;
  }
}

void Scheduler::destroy_later(Object* object, float delay_seconds) {
  Entry e;
  e.kind = Entry::Kind::Destroy;
  e.object = object;
  e.due = clock_.scaled_time() + seconds_to_nanos(delay_seconds);
  e.seq = next_seq_++;
  e.frame = frame_;
  scaled_queue_.push(e);
}

void Scheduler::drop_dead_entries() {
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

// ---- routines ------------------------------------------------------------------------

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& ex) {
    log_line(std::string("routine stopped by an error: ") + ex.what());
  } catch (...) {
    log_line("routine stopped by an unknown error");
  }
  if (scheduler) scheduler->routine_failed(record);
}

void Scheduler::routine_failed(uint64_t record) {
  auto it = routines_.find(record);
  // Only marked here, because the failed coroutine is still executing; resume destroys it once
  // control is back.
  if (it != routines_.end()) it->second.stop_requested = true;
}

RoutineId Scheduler::start_routine(Component& owner, Routine routine) {
  auto h = routine.release();
  if (!h) return {};
  if (owner.destroying_ || !owner.object_->active()) {
    // As with an inactive object in any engine of this kind: the routine does not start.
    log_line("routine not started: " + owner.object_->name() + " is inactive");
    h.destroy();
    return {};
  }
  const uint64_t id = next_record_++;
  // The awaitables read both fields from the promise, so they and the record must be in place
  // before the first resume.
  h.promise().scheduler = this;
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

void Scheduler::resume(uint64_t id) {
  auto it = routines_.find(id);
  if (it == routines_.end()) return;
  it->second.running = true;
  it->second.token++;  // any older queue entry for this routine is stale now
  auto leaf = it->second.leaf;
  leaf.resume();
  // The routine may have started or ended others meanwhile, and an insertion can rehash the map,
  // so the old iterator is not used again.
  it = routines_.find(id);
  if (it == routines_.end()) return;
  it->second.running = false;
  if (it->second.top.done() || it->second.stop_requested) destroy_record(id);
}

void Scheduler::stop_routine(uint64_t id) {
  auto it = routines_.find(id);
  if (it == routines_.end()) return;
  // Destroying a coroutine that is not suspended is undefined, so a routine that stops itself is
  // only flagged and resume finishes the job.
  if (it->second.running) {
    it->second.stop_requested = true;  // ends when it next waits
    it->second.token++;
    return;
  }
  destroy_record(id);
}

void Scheduler::destroy_record(uint64_t id) {
  auto it = routines_.find(id);
  if (it == routines_.end()) return;
  // The record leaves the map before the frame is destroyed, so destructors of the routine's
  // locals that call back in find it gone. The owner's list shrinks too; code that stops routines
  // while walking that list needs a copy.
  RoutineRecord rec = it->second;
  routines_.erase(it);
  if (Component* owner = rec.owner.get()) {
    auto& v = owner->routines_;
    v.erase(std::remove(v.begin(), v.end(), id), v.end());
  }
  rec.top.destroy();
}

// Records where a routine waits; returns false when it must not be woken (stopped).
bool Scheduler::prepare_wait(uint64_t record, std::coroutine_handle<> leaf, Entry& e) {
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

void Scheduler::schedule_wait(uint64_t record, std::coroutine_handle<> leaf, double seconds, bool real) {
  Entry e;
  if (!prepare_wait(record, leaf, e)) return;
  // Zero, negative and NaN seconds all become no delay, which still means a later frame.
  const Nanos d = seconds > 0 ? seconds_to_nanos(seconds) : 0;
  if (real) {
    e.due = clock_.real_time() + d;
    real_queue_.push(e);
  } else {
    e.due = clock_.scaled_time() + d;
    scaled_queue_.push(e);
  }
}

void Scheduler::schedule_next_frame(uint64_t record, std::coroutine_handle<> leaf) {
  Entry e;
  if (prepare_wait(record, leaf, e)) next_frame_.push_back(e);
}

void WaitSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  auto& p = h.promise();
  if (p.scheduler) p.scheduler->schedule_wait(p.record, h, seconds, real);
}

void WaitFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  auto& p = h.promise();
  if (p.scheduler) p.scheduler->schedule_next_frame(p.record, h);
}

// ---- delayed calls -------------------------------------------------------------------

void Scheduler::schedule_invoke(Component& c, const OpInfo& op, float delay, float repeat) {
  Entry e;
  e.kind = Entry::Kind::Invoke;
  e.component = &c;
  // Kept by address, so the OpInfo must outlive the entry; cancel_invokes and has_invoke compare
  // the same address.
  e.op = &op;
  e.due = clock_.scaled_time() + (delay > 0 ? seconds_to_nanos(delay) : 0);
  e.repeat = repeat > 0 ? seconds_to_nanos(repeat) : 0;
  e.seq = next_seq_++;
  e.frame = frame_;
  scaled_queue_.push(e);
}

void Scheduler::cancel_invokes(const Component& c, const OpInfo* op) {
  scaled_queue_.remove_if([&](const Entry& e) {
    return e.kind == Entry::Kind::Invoke && e.component.get() == &c && (!op || e.op == op);
  });
}

// Inside its own call a repeating operation still counts as scheduled, since the repeat is already
// queued, while a one-off does not unless it was scheduled again.
bool Scheduler::has_invoke(const Component& c, const OpInfo& op) const {
  return std::any_of(scaled_queue_.heap.begin(), scaled_queue_.heap.end(), [&](const Entry& e) {
    return e.kind == Entry::Kind::Invoke && e.component.get() == &c && e.op == &op;
  });
}

size_t Scheduler::pending_invokes() const {
  return static_cast<size_t>(std::count_if(scaled_queue_.heap.begin(), scaled_queue_.heap.end(), [](const Entry& e) {
    return e.kind == Entry::Kind::Invoke && e.component.get();
  }));
}

}  // namespace zr
