#include "world/register.h"

#include "platform/core/registry.h"

void register_world_components() {
  [[maybe_unused]] auto& r = zr::Registry::global();
}
