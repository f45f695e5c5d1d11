/*
 * Walks the canvases and their object trees and turns images, sliders, maps and texts into calls
 * on the renderer. Before the walk, the painter indexes which objects serve as a slider's fill or
 * handle, so that their images are placed by the slider's value instead of by layout alone. Each
 * object draws itself before its children, and the order of the calls decides what ends up on top.
 * A painter lives for a single draw_ui call, which bounds the life of the raw pointers it keeps.
 */
#include "platform/render/ui_drawer.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/engine.h"
#include "platform/render/renderer.h"
#include "platform/ui/map_view.h"
#include "platform/ui/widgets.h"

namespace zr {

namespace {
Color mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
UiRect to_ui(const ScreenRect& r) { return {r.x, r.y, r.w, r.h}; }

struct SliderPart {
  const Slider* slider;
  bool fill;  // else the handle
};

class UiPainter {
 public:
  UiPainter(Engine& engine, Renderer& r, Vec2 screen) : r_(r), screen_(screen) {
    for (Slider* s : engine.find_all<Slider>()) {
      // A slider may lack either part. Keys are the part objects, so draw can recognise them
      // without searching the sliders again.
      if (Object* f = s->fill_rect.get()) parts_[f] = {s, true};
      if (Object* h = s->handle_rect.get()) parts_[h] = {s, false};
    }
  }

  void draw(const Object& o) {
    // An inactive object hides its whole subtree, whereas a disabled component below hides only
    // itself and the children are still drawn.
    if (!o.active()) return;
    const Image* img = o.get<Image>();
    if (img && !img->enabled()) img = nullptr;
    const Slider* s = o.get<Slider>();
    // A slider with its own fill object is shown through the images of its parts; only one without
    // gets the built-in look.
    if (s && (!s->enabled() || s->fill_rect.get())) s = nullptr;
    const Text* t = o.get<Text>();
    if (t && (!t->enabled() || t->text.empty())) t = nullptr;
    const MapView* map = o.get<MapView>();
    if (map && !map->enabled()) map = nullptr;
    if (img || s || t || map) {
      // One layout walk up the parents per element, shared by all it draws.
      const UiRect rc = to_ui(ui::screen_rect(o, screen_));
      // Order matters here: the image lies at the back and the text on top.
      if (img) image(o, rc, *img, o.get<Button>());
      if (s) default_slider(rc, *s);
      if (map) map_view(o, rc, *map);
      if (t) text(o, rc, *t);
    }
    for (size_t i = 0; i < o.child_count(); ++i) draw(*o.child(i));
  }

 private:
  // rc is taken by value because slider placement and partial fills reshape it.
  void image(const Object& o, UiRect rc, const Image& img, const Button* button) {
    Color c = img.color;
    if (button && button->enabled()) c = mul(c, button->tint());
    // Has to run before m is computed, since it can change the width that the corner radius
    // depends on.
    if (auto it = parts_.find(&o); it != parts_.end()) slider_part(rc, *it->second.slider, it->second.fill);
    const float m = std::min(rc.w, rc.h);
    float radius = 0, border = 0;
    const std::string& sp = img.sprite;
    // The 18 pixel cap is for a 720 pixel high screen and scales with it: a 100 pixel square gets
    // 18 at 720 and, with the cap at 36, 25 at 1440.
    if (sp == "round") radius = std::min(m * 0.25f, 18.0f * (screen_.y / 720.0f));
    else if (sp == "circle") radius = m * 0.5f;
    else if (sp == "ring") {
      radius = m * 0.5f;
      border = std::max(2.0f, m * 0.03f);
    }
    const float fill = img.fill_amount();
    switch (static_cast<FillMethod>(img.fill_method)) {
      case FillMethod::Horizontal:
        // Origin 1 keeps the right edge in place: a width of 200 at fill 0.25 moves x by 150 and
        // leaves 50.
        if (img.fill_origin == 1) rc.x += rc.w * (1 - fill);
        rc.w *= fill;
        break;
      case FillMethod::Vertical:
        if (img.fill_origin == 0) rc.y += rc.h * (1 - fill);  // grows up from the bottom
        rc.h *= fill;
        break;
      case FillMethod::Radial: {
        // Origins count bottom, right, top, left; turns count from the top, clockwise.
        static constexpr float kStart[4] = {0.5f, 0.25f, 0.0f, 0.75f};
        const float start = kStart[std::clamp(img.fill_origin, 0, 3)];
        // Returns with the rectangle uncut, because here the fill amount goes into the shape
        // itself.
        r_.ui().radial(rc, c, fill, start, img.fill_clockwise, radius, border);
        return;
      }
      default:
        break;
    }
    if (rc.w <= 0 || rc.h <= 0) return;
    if (sp == "arrow")
      r_.ui().triangle(rc, c);
    else
      r_.ui().rect(rc, c, radius, border);
  }

  // Changes only the horizontal placement; height and y stay as laid out. With a track 200 wide at
  // x 100 and t 0.25, the fill covers 100 to 150 and a 20 wide handle starts at 140, centred on
  // the fill's end.
  void slider_part(UiRect& rc, const Slider& s, bool fill) {
    // Measures the slider's own object, not the part being drawn.
    const UiRect track = to_ui(ui::screen_rect(s.object(), screen_));
    const float t = std::clamp(s.normalized_value(), 0.0f, 1.0f);
    if (fill) {
      rc.x = track.x;
      rc.w = track.w * t;
    } else {
      rc.x = track.x + track.w * t - rc.w * 0.5f;
    }
  }

  // Draws a bar 35% as high as the rectangle, the filled part over it, then a round knob as wide
  // as rc.h. The knob is centred on the value, so at either end half of it reaches past the
  // rectangle.
  void default_slider(const UiRect& rc, const Slider& s) {
    const float t = std::clamp(s.normalized_value(), 0.0f, 1.0f);
    const float h = rc.h * 0.35f, y = rc.y + (rc.h - h) * 0.5f;
    const float alpha = s.interactable ? 1.0f : 0.5f;
    r_.ui().rect({rc.x, y, rc.w, h}, {0.15f, 0.17f, 0.2f, 0.8f * alpha}, h * 0.5f);
    r_.ui().rect({rc.x, y, rc.w * t, h}, {0.3f, 0.75f, 0.45f, alpha}, h * 0.5f);
    r_.ui().rect({rc.x + rc.w * t - rc.h * 0.5f, rc.y, rc.h, rc.h}, {1, 1, 1, alpha}, rc.h * 0.5f);
  }

  void map_view(const Object& o, const UiRect& rc, const MapView& m) {
    if (rc.w <= 0 || rc.h <= 0) return;
    const Canvas* canvas = ui::canvas_of(o);
    const float scale = canvas ? canvas->scale_for(screen_) : 1.0f;
    const float corner = std::min(rc.w, rc.h) * 0.12f;
    r_.ui().rect(rc, m.background, corner);
    // Pixels per metre, with the shorter side spanning metres_across: 200 pixels for 100 m gives
    // 2. The floor of 1 m prevents division by zero.
    const float ppm = std::min(rc.w, rc.h) / std::max(1.0f, m.metres_across);
    const Vec2 origin{rc.x, rc.y}, size{rc.w, rc.h};
    // Streets stop a little inside the frame so the rounded corners stay clean.
    const float inset = corner * 0.3f;
    const Vec2 lo = origin + Vec2(inset), hi = origin + size - Vec2(inset);
    for (const MapLine& l : m.lines) {
      Vec2 a = origin + m.to_pixels(l.a, size, ppm), b = origin + m.to_pixels(l.b, size, ppm);
      if (!ui::clip_segment(a, b, lo, hi)) continue;
      // Wide zooms would make streets vanish: 6 m at 0.1 pixels per metre is 0.6 pixels, so
      // min_line_pixels sets a floor.
      r_.ui().line(a, b, std::max(m.min_line_pixels, l.width * ppm), l.color);
    }
    // Arrows subtract the map's own turn: a marker heading 90 on a heading-up map at 90 gets angle
    // 0 and points up.
    const float turn = m.heading_up ? m.heading_degrees : 0.0f;
    for (const MapMarker& mk : m.markers) {
      const float half = mk.size * scale * 0.5f;
      Vec2 p = origin + m.to_pixels(mk.at, size, ppm);
      if (!(p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y)) {
        if (!mk.keep_on_edge) continue;
        // The extra half keeps the whole icon inside the frame, not just its centre.
        p = ui::onto_edge(p, origin, origin + size, inset + half);
      }
      switch (mk.shape) {
        case MapMarkerShape::Arrow:
          r_.ui().turned(p, {half * 0.8f, half}, glm::radians(mk.heading_degrees - turn), mk.color, 0, 0, UiMode::Triangle);
          break;
        case MapMarkerShape::Ring:
          // A radius of half the side makes the square a circle, and the border leaves only its
          // rim.
          r_.ui().rect({p.x - half, p.y - half, half * 2, half * 2}, mk.color, half, std::max(2.0f, half * 0.35f));
          break;
        default:
          r_.ui().rect({p.x - half, p.y - half, half * 2, half * 2}, mk.color, half);
          break;
      }
    }
    // Drawn last so that the frame lies over streets and markers; an alpha of 0 leaves it out.
    if (m.border.a > 0) r_.ui().rect(rc, m.border, corner, std::max(1.5f, 2.0f * scale));
  }

  void text(const Object& o, const UiRect& rc, const Text& t) {
    const Canvas* canvas = ui::canvas_of(o);
    const float scale = canvas ? canvas->scale_for(screen_) : 1.0f;
    TextStyle st;
    st.pixel_height = t.font_size * scale;
    st.color = t.color;
    st.bold = t.bold;
    st.wrap = true;
    // The nine values form a grid of three rows by three columns: 5 gives row 1 and column 2.
    const int a = std::clamp(t.alignment, 0, 8);
    st.valign = static_cast<TextVAlign>(a / 3);
    st.align = static_cast<TextAlign>(a % 3);
    r_.text(t.text, rc, st);
  }

  Renderer& r_;
  Vec2 screen_;
  std::unordered_map<const Object*, SliderPart> parts_;
};
}  // namespace

void draw_ui(Engine& engine, Renderer& renderer, Vec2 screen) {
  UiPainter painter(engine, renderer, screen);
  for (Canvas* c : ui::sorted_canvases(engine)) {
    // draw tests the object's active flag but not the Canvas component, so its switch is tested
    // here.
    if (!c->enabled()) continue;
    // A canvas nested in another is drawn with its parent.
    if (c->object().parent() && ui::canvas_of(*c->object().parent())) continue;
    painter.draw(c->object());
  }
}

}  // namespace zr
