#include "presentation/camorbit.h"

#include "platform/core/engine.h"

namespace zorvo {

void camorbit::describe(zr::ClassBuilder<camorbit>& c) {
  c.field("target", &camorbit::target).field("speedMod", &camorbit::speedMod).field("point", &camorbit::point);
}

void camorbit::start() {
  // The centre is taken once: a target that moves later does not drag the orbit along.
  if (zr::Object* t = target.get()) point = t->position();
  object().look_at(point);
}

void camorbit::update() {
  object().rotate_around(point, zr::Vec3(0, 1, 0), engine().delta_time() * 20.0f * speedMod);
}

}  // namespace zorvo
