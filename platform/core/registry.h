#pragma once
// The class registry: per component class, its scene-configurable fields and its named
// operations. The scene loader, the copier, event lists, delayed calls and the developer
// console all go through it. Typed C++ calls inside the code; by-name calls only at the edges.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/arg.h"
#include "platform/core/codec.h"

namespace zr {

class Component;
class Engine;
class Object;
struct ClassInfo;

// A scene-configurable field of a component class or record type.
using FieldInfo = RecordField;

// A named operation with an optional fixed argument.
struct OpInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(void* self, const Arg&)> call;  // self is the component (or the Object)
};

// Hooks a component class overrides; computed at registration so the engine only keeps
// per-frame lists of components that actually want the call.
struct HookFlags {
  bool update = false;
  bool late_update = false;
  bool fixed_update = false;
  bool pointer = false;  // handles pointer or press notifications (UI controls)
  // Per-frame calls only while this holds for the engine (props that only a renderer shows):
  // asked when a component goes live and again whenever a system is added.
  bool (*update_if)(const Engine&) = nullptr;
};

struct ClassInfo {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;  // empty for records and "GameObject"
  std::function<bool(const Component&)> is_instance;   // dynamic type test
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  HookFlags hooks;
  bool is_object = false;  // the built-in "GameObject" pseudo-class
  int type_id = -1;        // dense index, for the engine's per-type lists

  const FieldInfo* field(std::string_view n) const;
  const OpInfo* op(std::string_view n) const;
};

class Registry {
 public:
  static Registry& global();

  // Registers component class T (T::describe(ClassBuilder<T>&) lists fields and operations).
  // Registering the same class twice is a no-op.
  template <class T>
  const ClassInfo& add();

  const ClassInfo* find(std::string_view name) const;
  const ClassInfo& object_class() const { return *object_class_; }
  size_t class_count() const { return classes_.size(); }

  template <class T>
  static const ClassInfo& of();  // the ClassInfo of a registered class (registers on demand)

 private:
  Registry();
  ClassInfo& insert(std::unique_ptr<ClassInfo> info);
  std::vector<std::unique_ptr<ClassInfo>> classes_;
  std::map<std::string, ClassInfo*, std::less<>> by_name_;
  ClassInfo* object_class_ = nullptr;
};

}  // namespace zr
