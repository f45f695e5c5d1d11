/*
 * Turns a set of boxes into points along their edges and emits one translucent sprite per point.
 * outline() builds the points in object space on first use and keeps them; append_sprites() moves
 * them into the world each time, so the figure follows its object without a rebuild.
 */
#include "platform/render/ghost_figure.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"

namespace zr {

namespace {
// An auto-rickshaw in metres, standing on y = 0, facing +Z: the body over the wheels, the
// canopy over the seats, and the driver's nose.
constexpr Vec3 kCenters[] = {{0, 0.55f, 0}, {0, 1.45f, -0.2f}, {0, 0.6f, 1.35f}};
constexpr Vec3 kSizes[] = {{1.35f, 0.7f, 2.3f}, {1.3f, 0.8f, 1.9f}, {0.6f, 0.6f, 0.5f}};
}  // namespace

void GhostFigure::describe(ClassBuilder<GhostFigure>& c) {
  c.field("color", &GhostFigure::color)
      .field("spacing", &GhostFigure::spacing)
      .field("sprite_size", &GhostFigure::sprite_size)
      .field("box_centers", &GhostFigure::box_centers)
      .field("box_sizes", &GhostFigure::box_sizes);
}

const std::vector<Vec3>& GhostFigure::outline() const {
  // Later changes to the spacing or the boxes have no effect once the points exist.
  if (!outline_.empty()) return outline_;
  std::vector<Vec3> centers = box_centers, sizes = box_sizes;
  // Centres and sizes pair up by index, so lists of unequal length fall back to the built-in
  // figure.
  if (centers.empty() || centers.size() != sizes.size()) {
    centers.assign(std::begin(kCenters), std::end(kCenters));
    sizes.assign(std::begin(kSizes), std::end(kSizes));
  }
  // The lower bound keeps a zero or negative spacing from dividing by zero or making a huge number
  // of points.
  const float step = std::max(spacing, 0.05f);
  for (size_t b = 0; b < centers.size(); ++b) {
    const Vec3 h = glm::abs(sizes[b]) * 0.5f, c = centers[b];
    // The twelve edges: along each axis, at the four corners of the other two.
    for (int axis = 0; axis < 3; ++axis) {
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      // Rounding up keeps gaps no wider than step: a 2.3 m edge at 0.18 m gives 13 gaps and 14
      // points. A flat box still gets one gap.
      const int n = std::max(1, static_cast<int>(std::ceil(2 * h[axis] / step)));
      for (int su = -1; su <= 1; su += 2)
        for (int sv = -1; sv <= 1; sv += 2)
          for (int i = 0; i <= n; ++i) {
            Vec3 p = c;
            p[axis] += -h[axis] + 2 * h[axis] * static_cast<float>(i) / static_cast<float>(n);
            p[u] += static_cast<float>(su) * h[u];
            p[v] += static_cast<float>(sv) * h[v];
            outline_.push_back(p);
          }
    }
  }
  return outline_;
}

void GhostFigure::append_sprites(std::vector<ParticleSprite>& out) const {
  if (fade <= 0) return;
  Color tint = color;
  tint.a *= std::min(fade, 1.0f);
  const Mat4 world = object().world_matrix();
  for (const Vec3& p : outline()) {
    ParticleSprite s;
    s.position = Vec3(world * Vec4(p, 1));
    s.size = sprite_size;
    s.color = tint;
    out.push_back(s);
  }
}

}  // namespace zr
