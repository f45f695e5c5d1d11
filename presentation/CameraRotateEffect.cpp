/*
 * Moves the camera a little each update and then turns it back to the target, so the sideways
 * steps bend into a path around it. A timer set in start() ends the backward part.
 */
#include "presentation/CameraRotateEffect.h"

#include "gameplay/Operations.h"
#include "platform/core/engine.h"

namespace zorvo {

void CameraRotateEffect::describe(zr::ClassBuilder<CameraRotateEffect>& c) {
  c.field("speed", &CameraRotateEffect::speed).field("target", &CameraRotateEffect::target).field("stop", &CameraRotateEffect::stop);
  c.op(ops::StopIt, &CameraRotateEffect::StopIt);
}

void CameraRotateEffect::start() {
  target = object().parent();
  stop = false;
  // Names the same op that describe() registers; the two must keep matching.
  invoke(ops::StopIt, 4.2f);
}

void CameraRotateEffect::update() {
  const float dt = engine().delta_time();
  object().translate(zr::Vec3(speed * dt, 0, 0), false);
  // Backs off 1.05 units per second, about 4.4 units in the 4.2 seconds before StopIt.
  if (!stop) object().translate(zr::Vec3(0, 0, -1.05f * dt), false);
  if (zr::Object* t = target.get()) object().look_at(t->position());
}

void CameraRotateEffect::StopIt() { stop = true; }

}  // namespace zorvo
