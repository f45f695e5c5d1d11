#include "presentation/ArrowDirection.h"

namespace zorvo {

zr::Handle<ArrowDirection> ArrowDirection::instance;

void ArrowDirection::describe(zr::ClassBuilder<ArrowDirection>& c) { c.field("target", &ArrowDirection::target); }

void ArrowDirection::start() { instance = this; }

void ArrowDirection::update() {
  // No smoothing: a new target is faced on the very next frame. Without one, hold still.
  if (zr::Object* t = target.get()) object().look_at(t->position(), zr::Vec3(0, 1, 0));
}

}  // namespace zorvo
