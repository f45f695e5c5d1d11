/*
 * Moves the input system's focus between menu buttons and draws a frame around the focused one.
 * The input system owns the focus; this component reads it back each time and keeps no copy.
 * step() walks the list in order, move() picks by screen geometry, and both rebuild the reachable
 * list on every call because panels open and close. late_update() then fits the frame to the
 * focused control.
 */
#include "frontend/MenuFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "frontend/helpers.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/ui/pointer.h"

namespace zorvo {

namespace {
zr::Vec2 centre(const zr::ScreenRect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }
}  // namespace

void MenuFocus::describe(zr::ClassBuilder<MenuFocus>& c) {
  c.field("highlight", &MenuFocus::highlight)
      .field("margin", &MenuFocus::margin)
      .op("Next", &MenuFocus::Next)
      .op("Previous", &MenuFocus::Previous)
      .op("Left", &MenuFocus::Left)
      .op("Right", &MenuFocus::Right)
      .op("Up", &MenuFocus::Up)
      .op("Down", &MenuFocus::Down);
}

bool MenuFocus::is_reachable(zr::Object& o) const {
  if (!o.active()) return false;
  const zr::Button* b = o.get<zr::Button>();
  if (!b || !b->enabled() || !b->interactable || !o.get<zr::RectTransform>()) return false;
  const zr::Vec2 screen = zr::ui::screen_size();
  const zr::ScreenRect r = zr::ui::screen_rect(o, screen);
  // An empty rectangle has no area to tap, so it is ruled out before the hit test. A button
  // covered at its centre is also out, even if its edges show.
  if (r.w <= 0 || r.h <= 0) return false;
  // What a tap at its centre would reach: covered controls are out of reach.
  return zr::ui::pointer_target(zr::ui::hit_test(engine(), centre(r), screen)) == &o;
}

std::vector<zr::Object*> MenuFocus::reachable() const {
  std::vector<zr::Object*> out;
  for (zr::Button* b : engine().find_all<zr::Button>())
    if (is_reachable(b->object())) out.push_back(&b->object());
  return out;
}

zr::Object* MenuFocus::focused() const {
  auto* input = engine().system<zr::InputSystem>();
  return input ? input->focus() : nullptr;
}

void MenuFocus::focus(zr::Object* control) {
  if (auto* input = engine().system<zr::InputSystem>()) input->set_focus(control);
}

void MenuFocus::step(int by) {
  const auto list = reachable();
  if (list.empty()) return;
  auto it = std::find(list.begin(), list.end(), focused());
  if (it == list.end()) {
    // With no usable focus, stepping forward starts at the first control and backward at the last.
    focus(by > 0 ? list.front() : list.back());
    return;
  }
  const auto n = static_cast<long>(list.size());
  // In C++ a negative by leaves a negative remainder, so n is added before the last modulo. With 4
  // controls, Previous from 0 gives (0 - 1 + 4) % 4 = 3, and Next from 3 gives 0.
  const long i = ((it - list.begin()) + by % n + n) % n;
  focus(list[static_cast<size_t>(i)]);
}

void MenuFocus::Next() { step(1); }
void MenuFocus::Previous() { step(-1); }

void MenuFocus::move(zr::Vec2 direction) {
  const auto list = reachable();
  if (list.empty()) return;
  zr::Object* from = focused();
  if (std::find(list.begin(), list.end(), from) == list.end()) {
    focus(list.front());
    return;
  }
  const zr::Vec2 screen = zr::ui::screen_size();
  const zr::Vec2 c0 = centre(zr::ui::screen_rect(*from, screen));
  zr::Object* best = nullptr;
  float best_score = std::numeric_limits<float>::max();
  for (zr::Object* o : list) {
    if (o == from) continue;
    const zr::Vec2 d = centre(zr::ui::screen_rect(*o, screen)) - c0;
    // The dot product is the distance along the direction and the cross product below the distance
    // to the side. Moving right, a control 100 straight ahead scores 100 and beats one 60 ahead
    // and 40 down, which scores 60 + 80 = 140.
    const float along = d.x * direction.x + d.y * direction.y;
    if (along <= 1) continue;  // not in that direction
    const float across = std::abs(d.x * direction.y - d.y * direction.x);
    // Straight ahead beats diagonal: sideways distance weighs double.
    const float score = along + 2 * across;
    if (score < best_score) {
      best_score = score;
      best = o;
    }
  }
  // Nothing further that way: wrap round to the far end in the same row or column.
  if (!best) {
    float far = -1;
    for (zr::Object* o : list) {
      if (o == from) continue;
      const zr::Vec2 d = centre(zr::ui::screen_rect(*o, screen)) - c0;
      const float along = -(d.x * direction.x + d.y * direction.y);
      const float across = std::abs(d.x * direction.y - d.y * direction.x);
      // Up to 60 screen units of sideways offset count as the same row or column. The farthest one
      // behind wins: moving right from x = 400 with others at 0 and 200 goes to 0.
      if (across > 60 || along <= far) continue;
      far = along;
      best = o;
    }
  }
  if (best) focus(best);
}

void MenuFocus::late_update() {
  zr::Object* h = highlight.get();
  if (!h) return;
  zr::Object* f = focused();
  const bool show = f && is_reachable(*f);
  // Only the frame is hidden when the control is covered; the focus itself stays and the frame
  // returns once the control is reachable again.
  h->set_active(show);
  if (!show) return;
  auto* rt = h->get<zr::RectTransform>();
  zr::Canvas* canvas = zr::ui::canvas_of(*h);
  if (!rt || !canvas) return;
  const zr::Vec2 screen = zr::ui::screen_size();
  // The floor keeps the divisions below from dividing by zero.
  const float scale = std::max(canvas->scale_for(screen), 1e-6f);
  const zr::ScreenRect r = zr::ui::screen_rect(*f, screen);
  // The frame's canvas fills the screen: place it in canvas units from the bottom left.
  rt->anchor_min = rt->anchor_max = rt->pivot = zr::Vec2(0, 0);
  // Screen y runs down but the anchor is at the bottom, so y is flipped. At scale 2, margin 10 and
  // screen height 1080, a control at (200, 100) sized 300 x 80 puts the frame at (90, 440) with
  // size 170 x 60.
  rt->anchored_position = zr::Vec2(r.x / scale - margin, (screen.y - r.y - r.h) / scale - margin);
  rt->size_delta = zr::Vec2(r.w / scale + 2 * margin, r.h / scale + 2 * margin);
}

}  // namespace zorvo
