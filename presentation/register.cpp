#include "presentation/register.h"

#include "platform/core/registry.h"
#include "presentation/ArrowDirection.h"
#include "presentation/CameraAnimation.h"
#include "presentation/CameraRotateEffect.h"
#include "presentation/LookAtRickshaw.h"
#include "presentation/camerarotation.h"
#include "presentation/camorbit.h"

void register_presentation_components() {
  auto& r = zr::Registry::global();
  r.add<zorvo::ArrowDirection>();
  r.add<zorvo::camorbit>();
  r.add<zorvo::camerarotation>();
  r.add<zorvo::CameraRotateEffect>();
  r.add<zorvo::CameraAnimation>();
  r.add<zorvo::LookAtRickshaw>();
}
