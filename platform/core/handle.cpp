/*
 * Gives each tracked object a table slot and recycles it at death, raising the generation so old
 * handles stop matching.
 */
#include "platform/core/handle.h"

namespace zr {
namespace detail {
std::vector<Slot>& slots() {
  static std::vector<Slot> table(1);  // slot 0 is never used
  return table;
}
static std::vector<uint32_t>& free_slots() {
  static std::vector<uint32_t> list;
  return list;
}
}  // namespace detail

Tracked::Tracked() {
  auto& table = detail::slots();
  auto& free = detail::free_slots();
  if (!free.empty()) {
    index_ = free.back();
    free.pop_back();
  } else {
    index_ = static_cast<uint32_t>(table.size());
    table.emplace_back();
  }
  // Taken only after emplace_back, which may reallocate the table and leave earlier references
  // dangling.
  auto& s = table[index_];
  s.ptr = this;
  gen_ = s.gen;
}

Tracked::~Tracked() {
  auto& s = detail::slots()[index_];
  s.ptr = nullptr;
  if (++s.gen == 0) s.gen = 1;  // generation 0 means "no target"
  detail::free_slots().push_back(index_);
}

}  // namespace zr
