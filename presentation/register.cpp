#include "presentation/register.h"

#include "platform/core/registry.h"

void register_presentation_components() {
  [[maybe_unused]] auto& r = zr::Registry::global();
}
