#pragma once
// Bounds-checked reads of the manager's per-level and per-fare lists: a saved counter or a
// scene list of the wrong length reads as nothing instead of past the end.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/object.h"

namespace zorvo {

// Element i of a list, or nullptr when i is outside it.
template <class V>
auto* element(V& list, int32_t i) {
  return i >= 0 && static_cast<size_t>(i) < list.size() ? &list[static_cast<size_t>(i)] : nullptr;
}

// The object of entry i of a list of references, or nullptr.
inline zr::Object* object_at(const std::vector<zr::Handle<zr::Object>>& list, int32_t i) {
  const auto* h = element(list, i);
  return h ? h->get() : nullptr;
}

// Position, then rotation, as the scene's places are copied onto movers.
inline void move_to(zr::Object* mover, const zr::Object* place) {
  if (!mover || !place) return;
  mover->set_position(place->position());
  mover->set_rotation(place->rotation());
}

}  // namespace zorvo
