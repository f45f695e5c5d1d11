#pragma once
// Reaching components of other folders by their registered class name, for classes whose
// code lives elsewhere (guidance arrow, driver, panels): if a class is not in this build
// the lookups find nothing and the caller goes on without it.
#include <string_view>

#include "platform/core/codec.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"

namespace zorvo::peers {

// First component of the class on an active object, or nullptr.
zr::Component* find(const zr::Engine& engine, std::string_view class_name);
// The class's component on the object or below it (active objects only), or nullptr.
zr::Component* find_in_children(const zr::Object& root, std::string_view class_name);
// Calls an operation without argument; false when there is no such component or operation.
bool call(zr::Component* component, std::string_view op);

// Address of a field of type T on the component, or nullptr when the class has no such
// field or it holds another type.
template <class T>
T* field(zr::Component* component, std::string_view name) {
  if (!component) return nullptr;
  const zr::FieldInfo* f = component->class_info().field(name);
  if (!f || f->codec != zr::CodecFor<T>::get()) return nullptr;
  return static_cast<T*>(f->address(component));
}

}  // namespace zorvo::peers
