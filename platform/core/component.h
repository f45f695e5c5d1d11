#pragma once
// Components: behaviour attached to a scene object. The engine calls the hooks below; a
// class registers its fields and named operations with a static describe(ClassBuilder<T>&).
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"

namespace zr {

class Collider;
struct Collision;
struct PointerEvent;

class Component : public Tracked {
 public:
  ~Component() override;

  Object& object() const { return *object_; }
  Engine& engine() const { return object_->engine(); }
  const ClassInfo& class_info() const { return *class_; }

  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  // Enabled and on an active object: the state in which hooks run.
  bool active_and_enabled() const { return enabled_ && object_->active(); }

  // ---- hooks -----------------------------------------------------------------------
  virtual void awake() {}        // once, when the object is first active
  virtual void on_enable() {}
  virtual void start() {}        // once, before the first per-frame call
  virtual void update() {}       // per frame
  virtual void late_update() {}  // per frame, after routines and delayed calls
  virtual void fixed_update() {} // per physics step, before the step
  virtual void on_disable() {}
  virtual void on_destroy() {}
  virtual void on_trigger_enter(Collider&) {}
  virtual void on_trigger_stay(Collider&) {}
  virtual void on_trigger_exit(Collider&) {}
  virtual void on_collision_enter(const Collision&) {}
  virtual void on_collision_exit(const Collision&) {}
  // Pointer notifications from the UI (touch, mouse, or a console press).
  virtual void on_pointer_down(const PointerEvent&) {}
  virtual void on_pointer_up(const PointerEvent&) {}
  virtual void on_pointer_click(const PointerEvent&) {}
  // The UI reports the control on this object held (true) or let go (false).
  virtual void on_press(bool pressed) {}
  // After fields were set from outside (scene file, console): bring values into range.
  virtual void on_validate() {}

  // ---- timed routines ----------------------------------------------------------------
  // Starts a routine owned by this component; it runs at once up to its first wait.
  RoutineId start_routine(Routine routine);
  void stop_routine(RoutineId id);
  // Stops this component's routines only; delayed calls are left alone.
  void stop_all_routines();
  size_t running_routines() const { return routines_.size(); }

  // ---- delayed calls by operation name (scaled seconds) ------------------------------
  // An unknown operation name is an error in the log, not a crash.
  void invoke(std::string_view op, float delay_seconds);
  void invoke_repeating(std::string_view op, float delay_seconds, float repeat_seconds);
  void cancel_invoke();
  void cancel_invoke(std::string_view op);
  bool is_invoking(std::string_view op) const;

  // Destroys this component at the end of the frame.
  void destroy();

 protected:
  Component() = default;

 private:
  friend class Engine;
  friend class Scheduler;
  friend class Object;
  Object* object_ = nullptr;
  const ClassInfo* class_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool start_queued_ = false;
  bool live_ = false;        // on_enable ran and on_disable has not yet
  bool destroying_ = false;
  uint64_t order_ = 0;       // creation order
  std::vector<uint64_t> routines_;
  // Where this component sits in the engine's lists (-1: not listed), so removal is O(1).
  int32_t slots_[5] = {-1, -1, -1, -1, -1};  // update, late, fixed, pending start, type index
};

// ---- registration ----------------------------------------------------------------------

namespace detail {
template <class T>
struct ArgOf;
template <> struct ArgOf<void> { static constexpr ArgKind kind = ArgKind::None; };
template <> struct ArgOf<int32_t> { static constexpr ArgKind kind = ArgKind::Int; };
template <> struct ArgOf<float> { static constexpr ArgKind kind = ArgKind::Float; };
template <> struct ArgOf<bool> { static constexpr ArgKind kind = ArgKind::Bool; };
template <> struct ArgOf<std::string> { static constexpr ArgKind kind = ArgKind::String; };
template <> struct ArgOf<Object*> { static constexpr ArgKind kind = ArgKind::Object; };
template <> struct ArgOf<Handle<Object>> { static constexpr ArgKind kind = ArgKind::Object; };

template <class P>
P take_arg(const Arg& a) {
  using D = std::decay_t<P>;
  if constexpr (std::is_same_v<D, Object*>) {
    auto* h = std::get_if<Handle<Object>>(&a);
    return h ? h->get() : nullptr;
  } else if constexpr (std::is_same_v<D, std::string_view>) {
    auto* s = std::get_if<std::string>(&a);
    return s ? std::string_view(*s) : std::string_view();
  } else {
    auto* v = std::get_if<D>(&a);
    return v ? *v : D{};
  }
}
template <class P>
using ArgType = std::conditional_t<std::is_same_v<std::decay_t<P>, std::string_view>, std::string, std::decay_t<P>>;
}  // namespace detail

template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  template <class M, class B>
    requires std::is_base_of_v<B, T>
  ClassBuilder& field(std::string name, M B::*member) {
    info_.fields.push_back({std::move(name), CodecFor<M>::get(), [member](void* self) -> void* {
                              return &(static_cast<T*>(static_cast<Component*>(self))->*member);
                            }});
    return *this;
  }

  // Per-frame calls only while `when` holds (see HookFlags::update_if).
  ClassBuilder& update_only_if(bool (*when)(const Engine&)) {
    info_.hooks.update_if = when;
    return *this;
  }

  // Named operation: a member function with no argument or one int/float/bool/string/object.
  template <class R, class B>
    requires std::is_base_of_v<B, T>
  ClassBuilder& op(std::string name, R (B::*fn)()) {
    OpInfo info;
    info.name = std::move(name);
    info.arg = ArgKind::None;
    info.call = [fn](void* self, const Arg&) { (static_cast<T*>(static_cast<Component*>(self))->*fn)(); };
    info_.ops.push_back(std::move(info));
    return *this;
  }
  template <class R, class B, class P>
    requires std::is_base_of_v<B, T>
  ClassBuilder& op(std::string name, R (B::*fn)(P)) {
    OpInfo info;
    info.name = std::move(name);
    info.arg = detail::ArgOf<detail::ArgType<P>>::kind;
    info.call = [fn](void* self, const Arg& a) {
      (static_cast<T*>(static_cast<Component*>(self))->*fn)(detail::take_arg<P>(a));
    };
    info_.ops.push_back(std::move(info));
    return *this;
  }

 private:
  ClassInfo& info_;
};

template <class T>
concept HasDescribe = requires(ClassBuilder<T>& b) { T::describe(b); };

template <class T>
const ClassInfo& Registry::add() {
  static ClassInfo* registered = nullptr;
  if (registered) return *registered;
  auto info = std::make_unique<ClassInfo>();
  info->name = T::kClassName;
  info->create = [] { return std::unique_ptr<Component>(new T()); };
  info->is_instance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
  info->hooks.update = !std::is_same_v<decltype(&T::update), void (Component::*)()>;
  info->hooks.late_update = !std::is_same_v<decltype(&T::late_update), void (Component::*)()>;
  info->hooks.fixed_update = !std::is_same_v<decltype(&T::fixed_update), void (Component::*)()>;
  info->hooks.pointer = !std::is_same_v<decltype(&T::on_pointer_down), void (Component::*)(const PointerEvent&)> ||
                        !std::is_same_v<decltype(&T::on_pointer_up), void (Component::*)(const PointerEvent&)> ||
                        !std::is_same_v<decltype(&T::on_pointer_click), void (Component::*)(const PointerEvent&)> ||
                        !std::is_same_v<decltype(&T::on_press), void (Component::*)(bool)>;
  ClassInfo& stored = insert(std::move(info));
  if constexpr (HasDescribe<T>) {
    ClassBuilder<T> b(stored);
    T::describe(b);
  }
  registered = &stored;
  return stored;
}

template <class T>
const ClassInfo& Registry::of() {
  return global().add<T>();
}

template <class T>
T* Object::add() {
  return static_cast<T*>(add_component(Registry::of<T>()));
}

template <class T>
T* Object::get() const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
void Object::collect(std::vector<T*>& out, bool include_inactive) const {
  if (!include_inactive && !active()) return;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  for (const auto& ch : children_) ch->collect(out, include_inactive);
}

template <class T>
T* Object::get_in_children(bool include_inactive) const {
  if (!include_inactive && !active()) return nullptr;
  if (auto* t = get<T>()) return t;
  for (const auto& ch : children_)
    if (auto* t = ch->get_in_children<T>(include_inactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Object::get_all_in_children(bool include_inactive) const {
  std::vector<T*> out;
  collect(out, include_inactive);
  return out;
}

template <class T>
  requires std::is_base_of_v<Component, T>
const Codec* CodecFor<Handle<T>>::get() {
  static const Codec* c = detail::component_handle_codec(
      detail::component_ref_codec(T::kClassName, [](Object& o) -> Component* { return o.get<T>(); }),
      {[](const void* f) -> Component* { return static_cast<const Handle<T>*>(f)->get(); },
       [](void* f, Component* target) { *static_cast<Handle<T>*>(f) = Handle<T>(static_cast<T*>(target)); }});
  return c;
}

}  // namespace zr

// Every component class declares its registry name with this, letter for letter.
#define ZR_COMPONENT(Name) static constexpr const char* kClassName = #Name
