#pragma once
// The walking driver of the cut-scene streets: stops on his route to take a phone call.
#include "gameplay/roles.h"

namespace zorvo {

class Drivercontroller : public CallingDriver {
 public:
  ZR_COMPONENT(Drivercontroller);
  static void describe(zr::ClassBuilder<Drivercontroller>& c);

  // `instance` is the driver that started last.
  void start() override;

  void Animwork(int32_t State);
  // Phone call: on the phone for 10 s, route paused for as long, then walking on.
  void waitforcall() override;

 private:
  zr::Routine waiting();
};

}  // namespace zorvo
