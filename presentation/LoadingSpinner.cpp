#include "presentation/LoadingSpinner.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace zorvo {

void LoadingSpinner::describe(zr::ClassBuilder<LoadingSpinner>& c) { c.field("period", &LoadingSpinner::period); }

void LoadingSpinner::on_enable() {
  since_ = engine().time().real_time;
  update();
}

void LoadingSpinner::update() {
  auto* img = object().get<zr::Image>();
  if (!img) return;
  const double p = period > 0.05f ? period : 0.05;
  const double t = (engine().time().real_time - since_) / p;
  const double cycle = std::floor(t);
  const float phase = static_cast<float>(t - cycle);
  img->fill_method = static_cast<int32_t>(zr::FillMethod::Radial);
  img->fill_origin = static_cast<int32_t>(static_cast<int64_t>(cycle) % 4);
  // First half: the arc grows clockwise from the origin. Second half: filled the other
  // way from the same origin, it is the arc's far part, so shrinking it wipes the start.
  const bool growing = phase < 0.5f;
  img->fill_clockwise = growing;
  img->set_fill_amount(growing ? phase * 2 : 1 - (phase - 0.5f) * 2);
}

}  // namespace zorvo
