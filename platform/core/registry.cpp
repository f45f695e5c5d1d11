/*
 * Holds the ClassInfo of registered classes and finds it by name. The constructor registers the
 * built-in "GameObject" first, and insert() gives out ids and fills the name map. Lookups of
 * classes, fields and operations return null when the name is unknown.
 */
#include "platform/core/registry.h"

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace zr {

const char* arg_kind_name(ArgKind k) {
  switch (k) {
    case ArgKind::None: return "none";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::Bool: return "bool";
    case ArgKind::String: return "string";
    case ArgKind::Object: return "object";
  }
  return "?";
}

const FieldInfo* ClassInfo::field(std::string_view n) const {
  for (const auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const OpInfo* ClassInfo::op(std::string_view n) const {
  for (const auto& o : ops)
    if (o.name == n) return &o;
  return nullptr;
}

Registry& Registry::global() {
  static Registry r;
  return r;
}

Registry::Registry() {
  // "GameObject": the operations every object offers to event lists and the console.
  auto info = std::make_unique<ClassInfo>();
  info->name = "GameObject";
  info->is_object = true;
  // self arrives untyped, so whoever calls this operation must pass an Object, not a component.
  OpInfo set_active{"SetActive", ArgKind::Bool,
                    [](void* self, const Arg& a) { static_cast<Object*>(self)->set_active(detail::take_arg<bool>(a)); }};
  info->ops.push_back(set_active);
  object_class_ = &insert(std::move(info));
}

ClassInfo& Registry::insert(std::unique_ptr<ClassInfo> info) {
  // The id is the position in classes_, so "GameObject" gets 0.
  info->type_id = static_cast<int>(classes_.size());
  ClassInfo& ref = *info;
  // The ClassInfo sits on the heap, so this pointer stays valid when classes_ grows.
  by_name_[ref.name] = &ref;
  classes_.push_back(std::move(info));
  return ref;
}

const ClassInfo* Registry::find(std::string_view name) const {
  auto it = by_name_.find(name);
  return it == by_name_.end() ? nullptr : it->second;
}

}  // namespace zr
