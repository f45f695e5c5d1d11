#pragma once
// Keyboard and gamepad reach for a menu: the scene binds Tab, the arrows and the d-pad to
// this component's operations (through small controls in KeyBindings), Enter / pad A press
// the focused control, and the focus is drawn as a frame (`highlight`) around it. Only
// controls a touch could reach count: interactable buttons not covered by another panel.
#include <vector>

#include "platform/core/component.h"

namespace zorvo {

class MenuFocus : public zr::Component {
 public:
  ZR_COMPONENT(MenuFocus);
  zr::Handle<zr::Object> highlight;  // a frame on a full-screen canvas
  float margin = 10;                 // canvas units the frame stands out around the control
  static void describe(zr::ClassBuilder<MenuFocus>& c);

  void late_update() override;

  void Next();
  void Previous();
  void Left() { move({-1, 0}); }
  void Right() { move({1, 0}); }
  void Up() { move({0, -1}); }
  void Down() { move({0, 1}); }

  // The controls the focus can reach now, in scene order.
  std::vector<zr::Object*> reachable() const;
  bool is_reachable(zr::Object& control) const;
  zr::Object* focused() const;
  void focus(zr::Object* control);

 private:
  void step(int by);
  void move(zr::Vec2 direction);  // screen direction, y down
};

}  // namespace zorvo
