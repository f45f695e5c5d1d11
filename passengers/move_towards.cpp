#include "passengers/move_towards.h"

namespace zorvo {

void move_towards::describe(zr::ClassBuilder<move_towards>& c) {
  c.field("target", &move_towards::target);
  c.op("sitInCar", &move_towards::sitInCar);
}

void move_towards::sitInCar() {
  zr::Object* t = target.get();
  if (!t) return;
  const zr::Vec3 goal = t->position();
  object().look_at(goal);
  // At most half a unit per step, never past the seat.
  const zr::Vec3 from = object().position();
  const zr::Vec3 delta = goal - from;
  const float len = glm::length(delta);
  object().set_position(len <= 0.5f ? goal : from + delta * (0.5f / len));
}

}  // namespace zorvo
