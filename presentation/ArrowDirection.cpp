/*
 * Turns the arrow to its target, then works out nearness along the ground and a pulse, which
 * show_near() makes into scale and tint. ArrowDistance and Minimap reach the arrow and its target
 * through the static instance set in start(). ArrowDistance reads the near state and pulse in
 * late_update().
 */
#include "presentation/ArrowDirection.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/model_renderer.h"

namespace zorvo {

zr::Handle<ArrowDirection> ArrowDirection::instance;

void ArrowDirection::describe(zr::ClassBuilder<ArrowDirection>& c) {
  c.field("target", &ArrowDirection::target)
      .field("near_metres", &ArrowDirection::near_metres)
      .field("near_color", &ArrowDirection::near_color)
      .field("pulse_period", &ArrowDirection::pulse_period);
}

void ArrowDirection::start() { instance = this; }

void ArrowDirection::update() {
  // No smoothing: a new target is faced on the very next frame. Without one, hold still.
  zr::Object* t = target.get();
  if (t) object().look_at(t->position(), zr::Vec3(0, 1, 0));
  bool near = false;
  if (t) {
    const zr::Vec3 d = t->position() - object().position();
    near = d.x * d.x + d.z * d.z <= near_metres * near_metres;
  }
  pulse_ = 0;
  if (near && pulse_period > 0) {
    const double phase = std::fmod(engine().time().time, static_cast<double>(pulse_period)) / pulse_period;
    // With a period of 0.6, time 0.3 gives phase 0.5 and a pulse of 1, so the scale peaks at 1.3.
    pulse_ = 0.5f - 0.5f * static_cast<float>(std::cos(phase * 2 * 3.14159265358979));
  }
  show_near(near);
}

void ArrowDirection::show_near(bool near) {
  near_ = near;
  const float s = 1 + 0.3f * pulse_;
  object().set_local_scale(zr::Vec3(s));
  auto* model = object().get_in_children<zr::ModelRenderer>();
  if (!model || near == tinted_) return;
  // Saved only on the change to near; a frame later it would store the tint itself.
  if (near) own_color_ = model->color;
  model->color = near ? near_color : own_color_;
  tinted_ = near;
}

}  // namespace zorvo
