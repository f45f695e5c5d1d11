#pragma once
// The walking driver of the cut-scene streets: stops on his route to take a phone call.
#include "platform/core/component.h"

namespace zorvo {

class Drivercontroller : public zr::Component {
 public:
  ZR_COMPONENT(Drivercontroller);
  static void describe(zr::ClassBuilder<Drivercontroller>& c);

  // The driver that started last.
  static zr::Handle<Drivercontroller> instance;

  void start() override;

  void Animwork(int32_t State);
  // Phone call: on the phone for 10 s, route paused for as long, then walking on.
  void waitforcall();

 private:
  zr::Routine waiting();
};

}  // namespace zorvo
