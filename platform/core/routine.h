#pragma once
// Timed routines on C++20 coroutines. A component starts one with start_routine(); it runs
// at once up to its first wait:
//   co_await wait_seconds(2);    // scaled seconds (stands still at time scale 0)
//   co_await wait_real(3.3f);    // real seconds
//   co_await next_frame();       // one frame
//   co_await other_routine();    // runs a nested routine to its end
// A wait never resumes in the frame it was made in, so a 0-second wait resumes on a later frame.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace zr {

class Scheduler;

class Routine {
 public:
  struct promise_type {
    Scheduler* scheduler = nullptr;
    uint64_t record = 0;                     // the top-level routine this frame belongs to
    std::coroutine_handle<> continuation;    // parent, when awaited as a nested routine
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto c = h.promise().continuation;
        return c ? c : std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle release() { return std::exchange(h_, {}); }

  // Awaiting a routine runs it nested inside the awaiting one.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
    h_.promise().scheduler = parent.promise().scheduler;
    h_.promise().record = parent.promise().record;
    h_.promise().continuation = parent;
    return h_;
  }
  void await_resume() const noexcept {}

 private:
  Handle h_;
};

// Awaitables. They register the wait with the scheduler of the routine that awaits them.
struct WaitSeconds {
  double seconds;
  bool real;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};
struct WaitFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

inline WaitSeconds wait_seconds(double scaled_seconds) { return {scaled_seconds, false}; }
inline WaitSeconds wait_real(double real_seconds) { return {real_seconds, true}; }
inline WaitFrame next_frame() { return {}; }

// Identifies a started routine, for stop_routine().
struct RoutineId {
  uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
};

}  // namespace zr
