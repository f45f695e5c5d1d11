#pragma once
// A see-through figure of a vehicle, made of soft translucent sprites along the edges of a
// few boxes (the default: an auto-rickshaw's body and canopy). It is drawn with the blended
// sprites of the draw list, has no mesh, no collider and no body; its object's transform
// places it, and whatever moves that object moves the figure.
#include <vector>

#include "platform/core/component.h"
#include "platform/render/draw_list.h"

namespace zr {

class GhostFigure : public Component {
 public:
  ZR_COMPONENT(GhostFigure);
  Color color{0.55f, 0.9f, 1.0f, 0.35f};
  float spacing = 0.18f;     // metres between sprites along an edge
  float sprite_size = 0.22f;
  // 0..1, times the colour's alpha: whoever moves the figure fades it (0 draws nothing).
  float fade = 1;
  // Boxes in the object's space (centre, size); none: the rickshaw's.
  std::vector<Vec3> box_centers;
  std::vector<Vec3> box_sizes;
  static void describe(ClassBuilder<GhostFigure>& c);

  void append_sprites(std::vector<ParticleSprite>& out) const;
  // The sprites' places in the object's space (made once).
  const std::vector<Vec3>& outline() const;

 private:
  mutable std::vector<Vec3> outline_;
};

}  // namespace zr
