#pragma once
// The UI model: canvases, layout rectangles, images with fill amounts, text labels,
// buttons and sliders. Drawing lives in the renderer; this is state and behaviour only.
#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/events.h"
#include "platform/ui/pointer.h"

namespace zr {

// Root of a UI tree. Layout is in canvas units that scale from the reference resolution:
// the scale blends between matching width and height (0 width, 1 height).
class Canvas : public Component {
 public:
  ZR_COMPONENT(Canvas);
  Vec2 reference_resolution{1920, 1080};
  float match_width_or_height = 0.5f;
  // Keeps the whole reference area on screen at any aspect (4:3 to 21:9 and beyond): the
  // smaller of the width and the height scale, so elements anchored to the sides move
  // apart on a wide screen and closer on a narrow one, but never overlap or leave it.
  // match_width_or_height is then not used.
  bool expand = false;
  int32_t sort_order = 0;
  static void describe(ClassBuilder<Canvas>& c);
  float scale_for(Vec2 screen) const;
};

// Where a UI element sits inside its parent: anchors (0..1 of the parent, origin bottom
// left), pivot, offset of the pivot from the anchors and size added to the anchors' span.
class RectTransform : public Component {
 public:
  ZR_COMPONENT(RectTransform);
  Vec2 anchor_min{0.5f, 0.5f};
  Vec2 anchor_max{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchored_position{0, 0};
  Vec2 size_delta{100, 100};
  static void describe(ClassBuilder<RectTransform>& c);
};

// A screen rectangle in pixels, origin top left.
struct ScreenRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

namespace ui {
// Size of the screen UI is laid out for: the window's drawable size, 1280x720 headless.
Vec2 screen_size();
void set_screen_size(Vec2 size);
// Screen edges the UI keeps clear of (a phone's notch, rounded corners, gesture bar), in
// pixels; every canvas lays out inside what is left. None by default.
struct Insets {
  float left = 0, top = 0, right = 0, bottom = 0;
};
Insets safe_insets();
void set_safe_insets(Insets insets);
// The smallest a button's touch area may be, in pixels (9 mm at the display's density); a
// smaller button takes touches this far around its centre. 0: as drawn.
float min_touch_size();
void set_min_touch_size(float pixels);
// The pixel rectangle that takes a touch for an element: its screen rectangle, grown to
// the smallest touch size around its centre when it is a button.
ScreenRect touch_rect(const Object& o, Vec2 screen);
// The canvas an element belongs to (nearest parent with a Canvas), or nullptr.
Canvas* canvas_of(const Object& o);
// Pixel rectangle of a UI element for a screen of the given size.
ScreenRect screen_rect(const Object& o, Vec2 screen);
// Active canvases in draw order: lower sort order first, scene order among equals. Drawing
// and hit testing both use it, so what is on top is what a touch reaches.
std::vector<Canvas*> sorted_canvases(Engine& engine);
// Topmost active element under the point that is a raycast target, in draw order
// (later siblings draw over earlier ones; higher canvas sort order on top).
Object* hit_test(Engine& engine, Vec2 point, Vec2 screen);
}  // namespace ui

enum class FillMethod : int32_t { None = 0, Horizontal = 1, Vertical = 2, Radial = 3 };

class Image : public Component {
 public:
  ZR_COMPONENT(Image);
  Color color{1, 1, 1, 1};
  bool raycast_target = true;
  std::string sprite;      // a built-in shape ("", "round", "circle", "ring", "arrow") or a texture name
  int32_t fill_method = 0;  // FillMethod
  int32_t fill_origin = 0;  // horizontal: 0 left, 1 right; radial: 0 bottom, 1 right, 2 top, 3 left
  bool fill_clockwise = true;
  static void describe(ClassBuilder<Image>& c);

  float fill_amount() const { return fill_amount_; }
  // Kept within 0..1: a write below 0 stores 0, above 1 stores 1.
  void set_fill_amount(float v);
  void on_validate() override { set_fill_amount(fill_amount_); }

 private:
  float fill_amount_ = 1;
};

class Text : public Component {
 public:
  ZR_COMPONENT(Text);
  std::string text;
  float font_size = 32;
  Color color{1, 1, 1, 1};
  int32_t alignment = 4;  // 0..8: rows top/middle/bottom x columns left/centre/right
  bool bold = false;
  bool raycast_target = false;
  static void describe(ClassBuilder<Text>& c);
};

class Button : public Component {
 public:
  ZR_COMPONENT(Button);
  bool interactable = true;
  EventList on_click;
  Color normal_color{1, 1, 1, 1};
  Color pressed_color{0.78f, 0.78f, 0.78f, 1};
  Color disabled_color{0.78f, 0.78f, 0.78f, 0.5f};
  static void describe(ClassBuilder<Button>& c);

  bool held() const { return held_; }
  // Tint the renderer applies to the button's image.
  Color tint() const { return !interactable ? disabled_color : held_ ? pressed_color : normal_color; }
  void on_pointer_down(const PointerEvent&) override;
  void on_pointer_up(const PointerEvent&) override;
  void on_pointer_click(const PointerEvent&) override;
  void on_disable() override { held_ = false; }

  // Told of every click that fires a button (the click sound); one listener at a time,
  // an empty function removes it. Returns the listener it replaced.
  using ClickListener = std::function<void(const Button&)>;
  static ClickListener set_click_listener(ClickListener listener);

 private:
  bool held_ = false;
};

class Slider : public Component {
 public:
  ZR_COMPONENT(Slider);
  bool interactable = true;
  float min_value = 0;
  float max_value = 1;
  bool whole_numbers = false;
  Handle<Object> fill_rect;  // image stretched to the value
  Handle<Object> handle_rect;
  static void describe(ClassBuilder<Slider>& c);

  float value() const { return value_; }
  void set_value(float v);
  float normalized_value() const;
  void set_normalized_value(float t) { set_value(min_value + (max_value - min_value) * t); }
  void on_validate() override { set_value(value_); }
  // A drag on the slider: the pointer's x across the slider's rectangle sets the value.
  void drag_to(Vec2 point, Vec2 screen);
  void on_pointer_down(const PointerEvent& e) override;

 private:
  float value_ = 0;
};

void register_ui_components();

}  // namespace zr
