#pragma once
// Small null-safe steps the front end's components share: scene references may be left
// empty in a scene file, and a missing object must never stop a menu from working.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/ui/widgets.h"

namespace zorvo::fe {

inline void set_active(const zr::Handle<zr::Object>& o, bool on) {
  if (zr::Object* p = o.get()) p->set_active(on);
}
inline void set_all_active(const std::vector<zr::Handle<zr::Object>>& list, bool on) {
  for (const auto& o : list) set_active(o, on);
}
inline const zr::Handle<zr::Object>* element(const std::vector<zr::Handle<zr::Object>>& list, int32_t i) {
  return i >= 0 && static_cast<size_t>(i) < list.size() ? &list[static_cast<size_t>(i)] : nullptr;
}
inline void set_element_active(const std::vector<zr::Handle<zr::Object>>& list, int32_t i, bool on) {
  if (const auto* h = element(list, i)) set_active(*h, on);
}
inline void set_text(const zr::Handle<zr::Text>& t, std::string value) {
  if (zr::Text* p = t.get()) p->text = std::move(value);
}
inline void set_text_object_active(const zr::Handle<zr::Text>& t, bool on) {
  if (zr::Text* p = t.get()) p->object().set_active(on);
}

}  // namespace zorvo::fe
