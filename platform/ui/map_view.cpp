/*
 * Projects ground positions into a map rectangle and supplies the box geometry for lines and
 * markers at its border. to_pixels does not clamp, so a far point lands outside the rectangle.
 * clip_segment and onto_edge work on plain boxes and use no state of the view.
 */
#include "platform/ui/map_view.h"

#include <algorithm>
#include <cmath>

namespace zr {

void MapView::describe(ClassBuilder<MapView>& c) {
  c.field("metres_across", &MapView::metres_across)
      .field("heading_up", &MapView::heading_up)
      .field("background", &MapView::background)
      .field("border", &MapView::border)
      .field("min_line_pixels", &MapView::min_line_pixels);
}

Vec2 MapView::to_pixels(Vec2 world, Vec2 rect_size, float ppm) const {
  const Vec2 d = world - centre;
  float sx = d.x, up = d.y;
  if (heading_up) {
    const float yaw = glm::radians(heading_degrees);
    // At heading 0 this equals the unrotated map; at 90, fwd is (1, 0), so a point 10 m along +x
    // lands straight above the centre.
    const Vec2 fwd{std::sin(yaw), std::cos(yaw)}, right{std::cos(yaw), -std::sin(yaw)};
    sx = glm::dot(d, right);
    up = glm::dot(d, fwd);
  }
  return rect_size * 0.5f + Vec2(sx, -up) * ppm;
}

bool ui::clip_segment(Vec2& a, Vec2& b, Vec2 lo, Vec2 hi) {
  // Liang-Barsky: shrink the parameter range against each of the four sides.
  float t0 = 0, t1 = 1;
  const Vec2 d = b - a;
  const float p[4] = {-d.x, d.x, -d.y, d.y};
  const float q[4] = {a.x - lo.x, hi.x - a.x, a.y - lo.y, hi.y - a.y};
  for (int i = 0; i < 4; ++i) {
    // Parallel to this side: there is no crossing to divide for, so q alone tells inside from
    // outside.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const float t = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  const Vec2 a0 = a;
  a = a0 + d * t0;
  b = a0 + d * t1;
  return true;
}

Vec2 ui::onto_edge(Vec2 p, Vec2 lo, Vec2 hi, float inset) {
  lo += Vec2(inset);
  hi -= Vec2(inset);
  // An inset wider than half the box leaves half at 0, so outside points collapse onto the centre.
  const Vec2 c = (lo + hi) * 0.5f, half = glm::max((hi - lo) * 0.5f, Vec2(0));
  const Vec2 d = p - c;
  if (std::abs(d.x) <= half.x && std::abs(d.y) <= half.y) return p;
  // The smaller factor is the side met first: half (50, 50) and d (100, 25) give 0.5 and 2, so the
  // result is c + (50, 12.5).
  const float sx = d.x != 0 ? half.x / std::abs(d.x) : 1e9f, sy = d.y != 0 ? half.y / std::abs(d.y) : 1e9f;
  return c + d * std::min(sx, sy);
}

}  // namespace zr
