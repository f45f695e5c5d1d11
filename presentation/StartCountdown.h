#pragma once
// 3, 2, 1, GO over the start screen. Driving begins one second after START, so the three
// numbers share that second and GO lands as the controls come up; the waits are scaled, so
// a pause holds the count where it is.
#include "platform/core/component.h"

namespace zorvo {

class StartCountdown : public zr::Component {
 public:
  ZR_COMPONENT(StartCountdown);
  static void describe(zr::ClassBuilder<StartCountdown>& c);

  zr::Handle<zr::Object> Label;  // an object with a Text, shown while counting
  float step = 1.0f / 3;          // scaled seconds each number stays
  float go_time = 0.7f;           // scaled seconds GO stays

  void Begin();
  void update() override;

 private:
  zr::Routine Count();
  void show(const char* text);
  float base_size_ = 0;
  double shown_at_ = 0;
};

}  // namespace zorvo
