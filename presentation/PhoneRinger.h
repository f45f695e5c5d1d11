#pragma once
// The incoming call's button. The game stands frozen (time scale 0) the whole time the call
// waits, so the ring and the pulse run on real time: the button must look and sound alive
// while nothing else moves. Showing the button starts the ring; hiding it (the answer)
// stops it.
#include "platform/core/component.h"

namespace zr {
class AudioSource;
}

namespace zorvo {

class PhoneRinger : public zr::Component {
 public:
  ZR_COMPONENT(PhoneRinger);
  static void describe(zr::ClassBuilder<PhoneRinger>& c);

  zr::Handle<zr::AudioSource> Ring;  // the looping ring clip
  zr::Handle<zr::Object> Halo;       // grows and fades out once a beat
  float beat = 0.9f;                 // real seconds per pulse
  float grow = 0.45f;                // how much wider the halo gets by the end of a beat
  float pulse = 0;                   // 0..1 through the current beat, for checks

  void awake() override;
  void on_enable() override;
  void update() override;
  void on_disable() override;

 private:
  void show_pulse();
  double rang_at_ = 0;
  zr::Vec2 halo_size_{0, 0};
  float halo_alpha_ = 1;
};

}  // namespace zorvo
