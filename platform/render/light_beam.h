#pragma once
// A tall shaft of light standing on its object, with a ring of short glowing posts round
// its foot: what marks a place to drive to from blocks away. Drawn unlit with the blended
// sprites (a vertical streak each), so it reads against a bright sky and a dark street
// alike, and drawn whatever the particle setting is.
#include <vector>

#include "platform/core/component.h"
#include "platform/render/draw_list.h"

namespace zr {

class LightBeam : public Component {
 public:
  ZR_COMPONENT(LightBeam);
  Color color{1.0f, 0.85f, 0.2f, 0.9f};
  float width = 4.0f;         // metres across the shaft (its edges fade out)
  float height = 90;          // metres up from the object: above the picture's top from afar
  float ring_radius = 3.0f;   // metres; 0: no ring
  int32_t ring_posts = 18;
  float ring_height = 1.1f;   // metres each post stands
  float pulse_period = 1.2f;  // seconds of one swell of the shaft's brightness; 0: steady
  static void describe(ClassBuilder<LightBeam>& c);

  // At `seconds` of game time.
  void append_sprites(std::vector<ParticleSprite>& out, double seconds) const;
};

}  // namespace zr
