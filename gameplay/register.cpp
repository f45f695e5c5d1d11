#include "gameplay/register.h"

#include "platform/core/registry.h"

void register_gameplay_components() {
  [[maybe_unused]] auto& r = zr::Registry::global();
}
