#pragma once
// Counter: fires eventMin when the count lands on valueMin and eventMax when it lands on
// valueMax. Bounds are tested for equality only; a step that jumps over one fires nothing.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/events.h"

namespace zorvo {

class OnCount : public zr::Component {
 public:
  ZR_COMPONENT(OnCount);
  static void describe(zr::ClassBuilder<OnCount>& c);

  int32_t valueMin = 0;
  int32_t valueMax = 1;
  int32_t valueCurrent = 0;
  zr::EventList eventMin;
  zr::EventList eventMax;

  void Add(int32_t value);

  void awake() override { Add(0); }
};

}  // namespace zorvo
