#include "presentation/FadeVeil.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace zorvo {

void FadeVeil::describe(zr::ClassBuilder<FadeVeil>& c) {
  c.field("peak", &FadeVeil::peak).field("seconds", &FadeVeil::seconds);
}

void FadeVeil::on_enable() {
  shown_for_ = 0;
  apply();
}

void FadeVeil::update() {
  // Real time: the veil comes on at the same pace whatever the game's time scale.
  shown_for_ += engine().time().unscaled_delta_time;
  apply();
}

void FadeVeil::apply() {
  const float n = seconds > 0 ? std::clamp(shown_for_ / seconds, 0.0f, 1.0f) : 1.0f;
  alpha_ = std::clamp(peak, 0.0f, 1.0f) * n * n * (3 - 2 * n);
  if (auto* img = object().get<zr::Image>()) img->color.a = alpha_;
}

}  // namespace zorvo
