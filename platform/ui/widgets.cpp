/*
 * Works out where UI elements lie on the screen, which of them a touch reaches, and how images,
 * buttons and sliders keep their values. Layout climbs from an element to its canvas, comes back
 * down in canvas units and is turned into top-left pixels at the end; nothing is cached, so a
 * query sees the current fields. Hit testing goes through the canvases in draw order using those
 * rectangles. Insets and the smallest touch size are shared by all canvases, while layout calls
 * are given the screen size.
 */
#include "platform/ui/widgets.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/engine.h"
#include "platform/ui/map_view.h"
#include "platform/ui/pointer.h"

namespace zr {

namespace {
Vec2 g_screen{1280, 720};
ui::Insets g_insets;
float g_min_touch = 0;
}

ui::Insets ui::safe_insets() { return g_insets; }
void ui::set_safe_insets(Insets insets) {
  // NaN, infinite and negative edges count as 0, so an inset can only shrink the layout area.
  auto ok = [](float v) { return std::isfinite(v) ? std::max(0.0f, v) : 0.0f; };
  g_insets = {ok(insets.left), ok(insets.top), ok(insets.right), ok(insets.bottom)};
}
float ui::min_touch_size() { return g_min_touch; }
void ui::set_min_touch_size(float pixels) { g_min_touch = std::isfinite(pixels) ? std::max(0.0f, pixels) : 0.0f; }

Vec2 ui::screen_size() { return g_screen; }
void ui::set_screen_size(Vec2 size) {
  // A zero, negative or NaN size is ignored and the last good one stays.
  if (size.x > 0 && size.y > 0) g_screen = size;
}

void Canvas::describe(ClassBuilder<Canvas>& c) {
  c.field("reference_resolution", &Canvas::reference_resolution)
      .field("match_width_or_height", &Canvas::match_width_or_height)
      .field("expand", &Canvas::expand)
      .field("sort_order", &Canvas::sort_order);
}

float Canvas::scale_for(Vec2 screen) const {
  if (reference_resolution.x <= 0 || reference_resolution.y <= 0) return 1;
  // Blending the logarithms treats doubling and halving evenly. With a 1920x1080 reference, a
  // 3840x1080 screen gives lw = 1 and lh = 0: a match of 0.5 yields 2^0.5, about 1.41, and expand
  // yields 1.
  const float lw = std::log2(screen.x / reference_resolution.x);
  const float lh = std::log2(screen.y / reference_resolution.y);
  if (expand) return std::exp2(std::min(lw, lh));
  return std::exp2(lw + (lh - lw) * std::clamp(match_width_or_height, 0.0f, 1.0f));
}

void RectTransform::describe(ClassBuilder<RectTransform>& c) {
  c.field("anchor_min", &RectTransform::anchor_min)
      .field("anchor_max", &RectTransform::anchor_max)
      .field("pivot", &RectTransform::pivot)
      .field("anchored_position", &RectTransform::anchored_position)
      .field("size_delta", &RectTransform::size_delta);
}

namespace {
struct CanvasRect {  // canvas units, origin bottom left
  float x, y, w, h;
};

// Recurses to the parent first, since an element's anchors are fractions of its parent's
// rectangle. It ends at the canvas's own object, or at an object with no parent.
CanvasRect canvas_rect(const Object& o, const Canvas& canvas, Vec2 screen) {
  const float scale = canvas.scale_for(screen);
  // The root is the safe part of the screen (all of it unless insets were set).
  const ui::Insets& in = g_insets;
  // At least one pixel is kept, so insets wider than the screen can't make the root empty or
  // negative.
  const float rw = std::max(1.0f, screen.x - in.left - in.right), rh = std::max(1.0f, screen.y - in.top - in.bottom);
  const CanvasRect root{in.left / scale, in.bottom / scale, rw / scale, rh / scale};
  if (&canvas.object() == &o || !o.parent()) return root;
  const CanvasRect parent = canvas_rect(*o.parent(), canvas, screen);
  const auto* rt = o.get<RectTransform>();
  if (!rt) return parent;  // an element without a layout fills its parent
  const float ax0 = parent.x + parent.w * rt->anchor_min.x, ax1 = parent.x + parent.w * rt->anchor_max.x;
  const float ay0 = parent.y + parent.h * rt->anchor_min.y, ay1 = parent.y + parent.h * rt->anchor_max.y;
  // In a parent 1000 wide, anchors 0.5 and 0.5 with a delta of 100 give a width of 100; anchors 0
  // and 1 with a delta of -40 give 960.
  const float w = (ax1 - ax0) + rt->size_delta.x;
  const float h = (ay1 - ay0) + rt->size_delta.y;
  // The pivot sits at the anchors' reference point plus the anchored position.
  const float px = ax0 + (ax1 - ax0) * rt->pivot.x + rt->anchored_position.x;
  const float py = ay0 + (ay1 - ay0) * rt->pivot.y + rt->anchored_position.y;
  return {px - w * rt->pivot.x, py - h * rt->pivot.y, w, h};
}

// An inactive object hides its whole subtree. Children are tested even when the point misses their
// parent, as they may reach outside it, and a child that is hit replaces its parent.
void collect_hits(Object& o, Vec2 point, Vec2 screen, Object*& best) {
  if (!o.active()) return;
  bool target = false;
  if (auto* img = o.get<Image>(); img && img->enabled() && img->raycast_target) target = true;
  if (auto* txt = o.get<Text>(); txt && txt->enabled() && txt->raycast_target) target = true;
  if (target && ui::touch_rect(o, screen).contains(point)) best = &o;  // later in draw order wins
  for (size_t i = 0; i < o.child_count(); ++i) collect_hits(*o.child(i), point, screen, best);
}
}  // namespace

Canvas* ui::canvas_of(const Object& o) {
  for (const Object* p = &o; p; p = p->parent())
    if (auto* c = p->get<Canvas>()) return c;
  return nullptr;
}

ScreenRect ui::screen_rect(const Object& o, Vec2 screen) {
  const Canvas* canvas = canvas_of(o);
  if (!canvas) return {};
  const float scale = canvas->scale_for(screen);
  const CanvasRect r = canvas_rect(o, *canvas, screen);
  // Flips y from bottom-left to top-left origin: on a screen 720 high at scale 1, y = 10 and h =
  // 50 give a top of 660.
  return {r.x * scale, screen.y - (r.y + r.h) * scale, r.w * scale, r.h * scale};
}

ScreenRect ui::touch_rect(const Object& o, Vec2 screen) {
  ScreenRect r = screen_rect(o, screen);
  if (g_min_touch <= 0 || !o.get<Button>()) return r;
  // Grown round the control, then moved back onto the screen where it would leave it (a
  // control near an edge): touches only come from the screen.
  if (r.w < g_min_touch) {
    r.x -= (g_min_touch - r.w) * 0.5f;
    r.w = g_min_touch;
    // A button 40 wide at x = 5 with a minimum of 60 first moves to -5, then back to 0. The inner
    // max keeps the clamp's bounds in order when the area is wider than the screen.
    r.x = std::clamp(r.x, 0.0f, std::max(0.0f, screen.x - r.w));
  }
  if (r.h < g_min_touch) {
    r.y -= (g_min_touch - r.h) * 0.5f;
    r.h = g_min_touch;
    r.y = std::clamp(r.y, 0.0f, std::max(0.0f, screen.y - r.h));
  }
  return r;
}

std::vector<Canvas*> ui::sorted_canvases(Engine& engine) {
  auto canvases = engine.find_all<Canvas>();
  // The sort must be stable, or canvases with equal sort order could swap places.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sort_order < b->sort_order; });
  return canvases;
}

Object* ui::hit_test(Engine& engine, Vec2 point, Vec2 screen) {
  Object* best = nullptr;
  for (Canvas* c : sorted_canvases(engine)) {
    Object* hit = nullptr;
    collect_hits(c->object(), point, screen, hit);
    // A canvas without a hit leaves the result from the canvases below it.
    if (hit) best = hit;
  }
  return best;
}

void Image::describe(ClassBuilder<Image>& c) {
  // These bind to the stored fields, so a fill amount written this way bypasses set_fill_amount;
  // on_validate is what brings it into range.
  c.field("color", &Image::color)
      .field("raycast_target", &Image::raycast_target)
      .field("sprite", &Image::sprite)
      .field("fill_method", &Image::fill_method)
      .field("fill_origin", &Image::fill_origin)
      .field("fill_clockwise", &Image::fill_clockwise)
      .field("fill_amount", &Image::fill_amount_);
}

void Image::set_fill_amount(float v) {
  // NaN would pass through the clamp unchanged, as its comparisons are all false.
  if (std::isnan(v)) v = 0;
  fill_amount_ = std::clamp(v, 0.0f, 1.0f);
}

void Text::describe(ClassBuilder<Text>& c) {
  c.field("text", &Text::text)
      .field("font_size", &Text::font_size)
      .field("color", &Text::color)
      .field("alignment", &Text::alignment)
      .field("bold", &Text::bold)
      .field("raycast_target", &Text::raycast_target);
}

void Button::describe(ClassBuilder<Button>& c) {
  c.field("interactable", &Button::interactable)
      .field("on_click", &Button::on_click)
      .field("normal_color", &Button::normal_color)
      .field("pressed_color", &Button::pressed_color)
      .field("disabled_color", &Button::disabled_color);
}

// A disabled button never shows as held, even while the pointer is down on it.
void Button::on_pointer_down(const PointerEvent&) { held_ = interactable; }
void Button::on_pointer_up(const PointerEvent&) { held_ = false; }
namespace {
Button::ClickListener& click_listener() {
  // Built on first use, so it is ready even for a call made during static initialisation.
  static Button::ClickListener listener;
  return listener;
}
}  // namespace

Button::ClickListener Button::set_click_listener(ClickListener listener) {
  return std::exchange(click_listener(), std::move(listener));
}

void Button::on_pointer_click(const PointerEvent&) {
  if (!interactable) return;
  // The listener runs before the button's own handlers; a disabled button reaches neither.
  if (auto& l = click_listener()) l(*this);
  on_click.fire();
}

void Slider::describe(ClassBuilder<Slider>& c) {
  c.field("interactable", &Slider::interactable)
      .field("min_value", &Slider::min_value)
      .field("max_value", &Slider::max_value)
      .field("whole_numbers", &Slider::whole_numbers)
      .field("fill_rect", &Slider::fill_rect)
      .field("handle_rect", &Slider::handle_rect)
      .field("value", &Slider::value_);
}

void Slider::set_value(float v) {
  if (std::isnan(v)) v = min_value;
  // The limits may be given in reverse, but clamp needs them in order. With min 10 and max 0, a
  // normalized 0.25 stores 7.5 and reads back as 0.25.
  const float lo = std::min(min_value, max_value), hi = std::max(min_value, max_value);
  v = std::clamp(v, lo, hi);
  if (whole_numbers) v = std::round(v);
  value_ = v;
}

float Slider::normalized_value() const {
  // Equal limits would divide by zero, so they read as 0.
  return max_value == min_value ? 0 : (value_ - min_value) / (max_value - min_value);
}

void Slider::drag_to(Vec2 point, Vec2 screen) {
  if (!interactable) return;
  const ScreenRect r = ui::screen_rect(object(), screen);
  if (r.w <= 0) return;
  // With the slider at x = 100 and 200 wide, a pointer at 150 gives 0.25; past either end it holds
  // that end's value.
  set_normalized_value(std::clamp((point.x - r.x) / r.w, 0.0f, 1.0f));
  // The tap gets the stored value, after limits and rounding, not the raw pointer position.
  if (ui::InputTap* tap = ui::input_tap()) tap->slid(object(), value_);
}

void Slider::on_pointer_down(const PointerEvent& e) {
  // A default event carries (0, 0), which is taken as having no position, so such a press leaves
  // the value alone.
  if (e.position != Vec2(0)) drag_to(e.position, ui::screen_size());
}

void register_ui_components() {
  auto& r = Registry::global();
  r.add<Canvas>();
  r.add<RectTransform>();
  r.add<Image>();
  r.add<Text>();
  r.add<Button>();
  r.add<Slider>();
  r.add<MapView>();
}

}  // namespace zr
