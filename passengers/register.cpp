#include "passengers/register.h"

#include "platform/core/registry.h"

void register_passengers_components() {
  [[maybe_unused]] auto& r = zr::Registry::global();
}
