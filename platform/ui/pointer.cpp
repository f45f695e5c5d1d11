/*
 * Finds the object that takes a pointer and hands the event to its components. A press or release
 * goes to the tap first, then to the live components, so the tap sees it before any handler
 * changes state. The tap is a plain pointer held for the whole program and not owned here.
 */
#include "platform/ui/pointer.h"

#include "platform/core/component.h"

namespace zr::ui {

namespace {
bool handles_pointer(const Object& o) {
  for (const auto& c : o.components())
    if (c->class_info().hooks.pointer && c->active_and_enabled()) return true;
  return false;
}
template <class F>
void each_live(Object& o, F f) {
  // Copy: a handler may add or remove components.
  std::vector<Handle<Component>> targets;
  for (const auto& c : o.components()) targets.emplace_back(c.get());
  // Each handle is resolved just before its call, so a component disabled or gone through an
  // earlier handler is skipped.
  for (auto& h : targets)
    if (Component* c = h.get(); c && c->active_and_enabled()) f(*c);
}
InputTap* g_tap = nullptr;
}  // namespace

void set_input_tap(InputTap* tap) { g_tap = tap; }
InputTap* input_tap() { return g_tap; }

Object* pointer_target(Object* hit) {
  for (Object* o = hit; o; o = o->parent())
    if (handles_pointer(*o)) return o;
  return nullptr;
}

void press_down(Object& control, const PointerEvent& e) {
  if (g_tap) g_tap->pressed(control, e, true, false);
  each_live(control, [&](Component& c) {
    c.on_pointer_down(e);
    c.on_press(true);
  });
}

void press_up(Object& control, const PointerEvent& e, bool click) {
  if (g_tap) g_tap->pressed(control, e, false, click);
  each_live(control, [&](Component& c) {
    c.on_pointer_up(e);
    c.on_press(false);
  });
  // A second pass, so the components get the release before any gets the click.
  if (click) each_live(control, [&](Component& c) { c.on_pointer_click(e); });
}

void press(Object& control, const PointerEvent& e) {
  press_down(control, e);
  press_up(control, e, true);
}

}  // namespace zr::ui
