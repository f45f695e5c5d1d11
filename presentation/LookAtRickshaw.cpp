#include "presentation/LookAtRickshaw.h"

#include "gameplay/MovePosition.h"
#include "platform/core/engine.h"

namespace zorvo {

void LookAtRickshaw::describe(zr::ClassBuilder<LookAtRickshaw>& c) {
  c.field("startpoint", &LookAtRickshaw::startpoint).field("target", &LookAtRickshaw::target);
}

void LookAtRickshaw::start() {
  // Looked for once: a vehicle created later is not noticed.
  if (auto* marker = engine().find<MovePosition>()) target = &marker->object();
}

void LookAtRickshaw::update() {
  zr::Object* figure = startpoint.get();
  zr::Object* t = target.get();
  if (figure && t) figure->look_at(t->position());
}

}  // namespace zorvo
