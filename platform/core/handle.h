#pragma once
// Checked references: a Handle reads as none once its target is gone.
// Every engine object (scene objects, components) owns one slot in a process-wide table;
// the slot's generation changes when the target dies, so stale handles fail the check.
#include <cstdint>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace zr {

class Tracked;

namespace detail {
struct Slot {
  Tracked* ptr = nullptr;
  uint32_t gen = 1;
};
std::vector<Slot>& slots();
}  // namespace detail

// Base of everything a Handle can point at.
class Tracked {
 public:
  Tracked();
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked();
  uint32_t slot_index() const { return index_; }
  uint32_t slot_gen() const { return gen_; }

 private:
  uint32_t index_ = 0;
  uint32_t gen_ = 0;
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) {
    if (target) {
      index_ = static_cast<const Tracked*>(target)->slot_index();
      gen_ = static_cast<const Tracked*>(target)->slot_gen();
    }
  }
  template <class U>
    requires std::is_base_of_v<T, U>
  Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.get())) {}

  T* get() const {
    if (gen_ == 0) return nullptr;
    const auto& s = detail::slots()[index_];
    return s.gen == gen_ ? static_cast<T*>(s.ptr) : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { index_ = gen_ = 0; }
  // Same target (both none counts as equal).
  bool operator==(const Handle& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

 private:
  uint32_t index_ = 0;
  uint32_t gen_ = 0;
};

}  // namespace zr
