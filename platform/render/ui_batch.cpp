/*
 * Turns each shape into one quad, four vertices and six indices, appended to two arrays that are
 * drawn together. A vertex carries its position relative to the shape's centre, the half size and
 * the drawing parameters, which is what lets edges be worked out per fragment. Upright shapes and
 * glyphs go through quad, rotated ones and lines through turned. Quads keep the order of the
 * calls, so later shapes cover earlier ones.
 */
#include "platform/render/ui_batch.h"

#include <algorithm>
#include <cmath>

namespace zr {

void UiBatch::quad(const UiRect& r, Vec2 uv0, Vec2 uv1, Color c, float radius, float border, UiMode mode, float fill) {
  if (r.w <= 0 || r.h <= 0 || c.a <= 0) return;
  const float hw = r.w * 0.5f, hh = r.h * 0.5f;
  // Limits the radius to half the smaller side: a 40 by 20 rectangle asked for 50 gets 10.
  radius = std::clamp(radius, 0.0f, std::min(hw, hh));
  // One pixel of margin so the shader's anti-aliased edge is not cut by the quad.
  const float m = mode == UiMode::Glyph ? 0.0f : 1.0f;
  const Vec4 col{c.r, c.g, c.b, c.a};
  const Vec4 params{radius, border, static_cast<float>(mode), fill};
  const auto base = static_cast<uint32_t>(vertices_.size());
  // The margin widens the quad but not the shape: a width of 20 gives corners at -11 and 11 while
  // the half size stays 10.
  const float xs[2] = {-hw - m, hw + m}, ys[2] = {-hh - m, hh + m};
  for (int k = 0; k < 4; ++k) {
    // Corners run top-left, top-right, bottom-right, bottom-left, the order the six indices rely
    // on.
    const int ix = (k == 1 || k == 2) ? 1 : 0, iy = k >= 2 ? 1 : 0;
    Vec2 uv;
    if (mode == UiMode::Glyph)
      uv = {ix ? uv1.x : uv0.x, iy ? uv1.y : uv0.y};
    else
      uv = uv0;
    vertices_.push_back({{r.x + hw + xs[ix], r.y + hh + ys[iy]}, uv, col, {xs[ix], ys[iy], hw, hh}, params});
  }
  indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void UiBatch::rect(const UiRect& r, Color c, float corner_radius, float border) {
  quad(r, {}, {}, c, corner_radius, border, UiMode::Shape, 1);
}

void UiBatch::radial(const UiRect& r, Color c, float fill, float start_turns, bool clockwise, float corner_radius,
                     float border) {
  fill = std::clamp(fill, 0.0f, 1.0f);
  if (fill <= 0) return;
  // Start and direction travel in uv0, which quad copies to all four corners, so interpolation
  // leaves them constant.
  quad(r, {start_turns, clockwise ? 1.0f : -1.0f}, {}, c, corner_radius, border, UiMode::Radial, fill);
}

void UiBatch::triangle(const UiRect& r, Color c) { quad(r, {}, {}, c, 0, 0, UiMode::Triangle, 1); }

void UiBatch::turned(Vec2 centre, Vec2 half, float radians, Color c, float corner_radius, float border, UiMode mode) {
  if (half.x <= 0 || half.y <= 0 || c.a <= 0) return;
  corner_radius = std::clamp(corner_radius, 0.0f, std::min(half.x, half.y));
  // The shape's own frame travels with the corners, so the shader's edges turn with it.
  const float m = 1.0f;
  // The shape's own axes on screen. With y down, a quarter turn makes ax (0, 1), pointing down,
  // hence clockwise.
  const Vec2 ax{std::cos(radians), std::sin(radians)}, ay{-std::sin(radians), std::cos(radians)};
  const Vec4 col{c.r, c.g, c.b, c.a};
  const Vec4 params{corner_radius, border, static_cast<float>(mode), 1};
  const auto base = static_cast<uint32_t>(vertices_.size());
  const float xs[2] = {-half.x - m, half.x + m}, ys[2] = {-half.y - m, half.y + m};
  for (int k = 0; k < 4; ++k) {
    const int ix = (k == 1 || k == 2) ? 1 : 0, iy = k >= 2 ? 1 : 0;
    vertices_.push_back({centre + ax * xs[ix] + ay * ys[iy], {}, col, {xs[ix], ys[iy], half.x, half.y}, params});
  }
  indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void UiBatch::line(Vec2 a, Vec2 b, float width, Color c) {
  const Vec2 d = b - a;
  const float len = std::sqrt(d.x * d.x + d.y * d.y);
  const float r = width * 0.5f;
  if (r <= 0) return;
  // With both ends on one point there is no direction; angle 0 then draws a round dot.
  const float angle = len > 1e-6f ? std::atan2(d.y, d.x) : 0.0f;
  // Half the length grows by r so the round caps are centred on a and b: from (0, 0) to (10, 0) at
  // width 4, the capsule covers x from -2 to 12.
  turned((a + b) * 0.5f, {len * 0.5f + r, r}, angle, c, r, 0, UiMode::Shape);
}

void UiBatch::glyph(const UiRect& r, Vec2 uv0, Vec2 uv1, Color c) {
  quad(r, uv0, uv1, c, 0, 0, UiMode::Glyph, 1);
}

}  // namespace zr
