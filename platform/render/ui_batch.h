#pragma once
// Screen-space 2D drawing in pixels (origin top-left, y down): rounded panels, outlines,
// circles, radial and linear fills, and glyph quads. Shapes are drawn analytically in the
// fragment shader, so edges stay crisp at any resolution and a whole HUD is one draw call.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace zr {

struct UiRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
  Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

struct UiVertex {
  Vec2 pos;
  Vec2 uv;      // glyph atlas coordinates; for radial fills: (start angle in turns, +1 clockwise / -1 anticlockwise)
  Vec4 color;
  Vec4 shape;   // position relative to the shape's centre (xy), half size (zw)
  Vec4 params;  // corner radius, border width (0 = filled), mode, fill amount
};

enum class UiMode : int { Shape = 0, Glyph = 1, Radial = 2, Triangle = 3 };

class UiBatch {
 public:
  // A filled (border 0) or outlined rectangle with rounded corners; radius >= half the
  // smaller side gives a circle or a capsule.
  void rect(const UiRect& r, Color c, float corner_radius = 0, float border = 0);
  // A pie-shaped part of a (rounded) rectangle: fill 0..1 of a full turn from start_turns
  // (0 = top, 0.25 = right, 0.5 = bottom, 0.75 = left), clockwise or not.
  void radial(const UiRect& r, Color c, float fill, float start_turns, bool clockwise, float corner_radius = 0,
              float border = 0);
  // A triangle pointing up, filling the rectangle (guidance arrows, play icons).
  void triangle(const UiRect& r, Color c);
  // A shape of the given half size turned by `radians` (clockwise on screen) about its
  // centre: rounded rectangles and, with UiMode::Triangle, arrows pointing the turned "up".
  void turned(Vec2 centre, Vec2 half, float radians, Color c, float corner_radius, float border, UiMode mode);
  // A straight stroke from a to b with round ends.
  void line(Vec2 a, Vec2 b, float width, Color c);
  // A textured quad sampling the glyph atlas's coverage.
  void glyph(const UiRect& r, Vec2 uv0, Vec2 uv1, Color c);

  void clear() {
    vertices_.clear();
    indices_.clear();
  }
  bool empty() const { return indices_.empty(); }
  const std::vector<UiVertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }

 private:
  void quad(const UiRect& r, Vec2 uv0, Vec2 uv1, Color c, float radius, float border, UiMode mode, float fill);
  std::vector<UiVertex> vertices_;
  std::vector<uint32_t> indices_;
};

}  // namespace zr
