/*
 * Finds game components by class name and turns their reference fields into objects, with null
 * standing for anything missing at each step, so callers can chain the lookups and test once at
 * the end.
 */
#include "app/game_fields.h"

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace zr {

const ClassInfo* game_class(std::string_view name) { return Registry::global().find(name); }

Component* find_in_tree(const Object& root, const ClassInfo& cls, bool include_inactive) {
  // An inactive object ends the search for its whole subtree, not just for itself.
  if (!include_inactive && !root.active()) return nullptr;
  if (Component* c = root.get_component(cls)) return c;
  for (size_t i = 0; i < root.child_count(); ++i)
    if (Component* c = find_in_tree(*root.child(i), cls, include_inactive)) return c;
  return nullptr;
}

Component* find_game_component(const Engine& engine, std::string_view class_name) {
  const ClassInfo* cls = game_class(class_name);
  return cls ? engine.find_component(*cls) : nullptr;
}

Object* game_object_field(Component* c, std::string_view field) {
  // game_field returns null on a type mismatch, so each line tries one stored type. The first
  // match decides, even if its handle is empty.
  if (auto* h = game_field<Handle<Object>>(c, field)) return h->get();
  // The start button is held as a button component; other controls may be too.
  if (auto* h = game_field<Handle<Button>>(c, field)) return h->get() ? &h->get()->object() : nullptr;
  if (auto* h = game_field<Handle<Image>>(c, field)) return h->get() ? &h->get()->object() : nullptr;
  if (auto* h = game_field<Handle<Text>>(c, field)) return h->get() ? &h->get()->object() : nullptr;
  return nullptr;
}

}  // namespace zr
