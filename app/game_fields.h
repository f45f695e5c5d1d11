#pragma once
// Reading the game's components by class and field name, so the app's autopilot and demo
// stay loosely coupled to the game's classes. A field is handed out only when its stored
// type is the one asked for (the registry's codec tells), so a renamed or retyped field
// reads as missing instead of as garbage.
#include <string_view>

#include "platform/core/component.h"

namespace zr {

// The registered class of that name, or nullptr.
const ClassInfo* game_class(std::string_view name);

// The first component of class cls on root or below it (inactive parts included when asked).
Component* find_in_tree(const Object& root, const ClassInfo& cls, bool include_inactive = false);

// The first active component of the named class in the running scene.
Component* find_game_component(const Engine& engine, std::string_view class_name);

// A typed pointer into the component's field, or nullptr when the class has no such field
// or it holds another type.
template <class T>
T* game_field(Component* c, std::string_view field) {
  if (!c) return nullptr;
  const FieldInfo* f = c->class_info().field(field);
  if (!f || f->codec != CodecFor<T>::get()) return nullptr;
  return static_cast<T*>(f->address(c));
}

// An object reference field, whether it names the object or a component on it.
Object* game_object_field(Component* c, std::string_view field);

}  // namespace zr
