/*
 * Finds components through the registry by class name and calls their operations by name, giving
 * null or false when a step fails.
 */
#include "gameplay/NamedPeers.h"

#include "platform/core/events.h"

namespace zorvo::peers {

zr::Component* find(const zr::Engine& engine, std::string_view class_name) {
  const zr::ClassInfo* cls = zr::Registry::global().find(class_name);
  if (!cls || cls->is_object) return nullptr;
  return engine.find_component(*cls);
}

zr::Component* find_in_children(const zr::Object& root, std::string_view class_name) {
  const zr::ClassInfo* cls = zr::Registry::global().find(class_name);
  // An inactive object ends the search for its whole subtree.
  if (!cls || cls->is_object || !root.active()) return nullptr;
  // The object itself comes first, then its children depth-first in order, so the first match
  // wins.
  if (zr::Component* c = root.get_component(*cls)) return c;
  for (size_t i = 0; i < root.child_count(); ++i)
    if (zr::Component* c = find_in_children(*root.child(i), class_name)) return c;
  return nullptr;
}

bool call(zr::Component* component, std::string_view op) {
  if (!component) return false;
  const zr::OpInfo* info = component->class_info().op(op);
  if (!info) return false;
  // The result is that of the call itself.
  return zr::call_operation(component->object(), component->class_info(), *info, zr::Arg{});
}

}  // namespace zorvo::peers
