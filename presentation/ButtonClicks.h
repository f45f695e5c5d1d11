#pragma once
// The click of every button the player presses, played on the AudioSource of its own
// object while this component is enabled (one per scene: the menu's or the game's).
#include <string>

#include "platform/core/component.h"
#include "platform/ui/widgets.h"

namespace zorvo {

class ButtonClicks : public zr::Component {
 public:
  ZR_COMPONENT(ButtonClicks);
  static void describe(zr::ClassBuilder<ButtonClicks>& c) {
    c.field("clip", &ButtonClicks::clip).field("volume", &ButtonClicks::volume).field("clicks", &ButtonClicks::clicks);
  }
  std::string clip = "audio/click.ogg";
  float volume = 0.8f;
  int32_t clicks = 0;  // state: clicks played

  void on_enable() override;
  void on_disable() override;

 private:
  bool listening_ = false;
};

}  // namespace zorvo
