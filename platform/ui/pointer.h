#pragma once
// Pointer notifications delivered to UI controls, from a touch, the mouse, a key or pad
// bound to a control, or the developer console: all take the same path.
#include "platform/core/math.h"

namespace zr {

class Object;

struct PointerEvent {
  int pointer_id = 0;  // 0: mouse or console; touches count from 1
  Vec2 position{0};    // screen pixels, origin top left
};

namespace ui {
// The object that receives a pointer on `hit`: hit itself or the nearest parent with a
// component that handles pointers. nullptr when none does.
Object* pointer_target(Object* hit);
// Pointer down / up on a control: on_pointer_down + on_press(true) / on_pointer_up +
// on_press(false) to every component of the object; up with `click` also sends
// on_pointer_click (a release over the control).
void press_down(Object& control, const PointerEvent& e = {});
void press_up(Object& control, const PointerEvent& e = {}, bool click = true);
// Down then up with a click, as a tap.
void press(Object& control, const PointerEvent& e = {});

// Sees every press, release and slider drag as it reaches a control (a run's recorder).
class InputTap {
 public:
  virtual ~InputTap() = default;
  virtual void pressed(Object& control, const PointerEvent& e, bool down, bool click) = 0;
  virtual void slid(Object& slider, float value) = 0;
};
// One tap at a time; nullptr removes it.
void set_input_tap(InputTap* tap);
InputTap* input_tap();
}  // namespace ui

}  // namespace zr
