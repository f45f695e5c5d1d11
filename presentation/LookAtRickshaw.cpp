#include "presentation/LookAtRickshaw.h"

#include "gameplay/MovePosition.h"
#include "platform/core/engine.h"

namespace zorvo {

void LookAtRickshaw::describe(zr::ClassBuilder<LookAtRickshaw>& c) {
  c.field("startpoint", &LookAtRickshaw::startpoint).field("target", &LookAtRickshaw::target);
}

void LookAtRickshaw::start() { find_target(); }

void LookAtRickshaw::update() {
  // A stunt course wakes its figures before its intro brings the rickshaw, so the search
  // goes on (an indexed look-up) until the marker is there.
  if (!target) find_target();
  zr::Object* figure = startpoint.get();
  zr::Object* t = target.get();
  if (figure && t) figure->look_at(t->position());
}

void LookAtRickshaw::find_target() {
  if (auto* marker = engine().find<MovePosition>()) target = &marker->object();
}

}  // namespace zorvo
