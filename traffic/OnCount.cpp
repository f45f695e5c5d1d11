#include "traffic/OnCount.h"

namespace zorvo {

void OnCount::describe(zr::ClassBuilder<OnCount>& c) {
  c.field("valueMin", &OnCount::valueMin)
      .field("valueMax", &OnCount::valueMax)
      .field("valueCurrent", &OnCount::valueCurrent)
      .field("eventMin", &OnCount::eventMin)
      .field("eventMax", &OnCount::eventMax)
      .op("Add", &OnCount::Add);
}

void OnCount::Add(int32_t value) {
  // Wraps like the 32-bit counter it is rather than overflowing into undefined behaviour.
  valueCurrent = static_cast<int32_t>(static_cast<uint32_t>(valueCurrent) + static_cast<uint32_t>(value));
  if (value > 0) {
    if (valueCurrent == valueMax) eventMax.fire();
    return;
  }
  if (valueCurrent == valueMin) {
    eventMin.fire();
    return;
  }
  if (value == 0 && valueCurrent == valueMax) eventMax.fire();
}

}  // namespace zorvo
