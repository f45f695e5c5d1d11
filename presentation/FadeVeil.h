#pragma once
// The veil the boarding and the drop-off draw over the street: shown, it darkens the
// picture from clear to `peak` over `seconds` (eased) and holds there, so the world stays
// in sight under it (the passenger walking to the seat, the rickshaw set straight in the
// zone) instead of a black screen. Its own image's alpha is all it changes.
#include "platform/core/component.h"

namespace zorvo {

class FadeVeil : public zr::Component {
 public:
  ZR_COMPONENT(FadeVeil);
  float peak = 0.55f;     // alpha held while shown (0 clear, 1 black)
  float seconds = 0.35f;  // real seconds from clear to peak
  static void describe(zr::ClassBuilder<FadeVeil>& c);

  void on_enable() override;
  void update() override;
  float alpha() const { return alpha_; }

 private:
  void apply();
  float shown_for_ = 0;
  float alpha_ = 0;
};

}  // namespace zorvo
