/*
 * Adds the presentation components to the global registry in one call. Scene text names components
 * by type, so the call belongs before the loading of a scene that uses them.
 */
#include "presentation/register.h"

#include "platform/core/registry.h"
#include "presentation/ArrowDirection.h"
#include "presentation/ArrowDistance.h"
#include "presentation/AutoType.h"
#include "presentation/AutoTypeCutScene.h"
#include "presentation/ButtonClicks.h"
#include "presentation/Fans_rotate.h"
#include "presentation/SelfDestroyScript.h"
#include "presentation/CameraAnimation.h"
#include "presentation/CameraRotateEffect.h"
#include "presentation/FadeVeil.h"
#include "presentation/FlatArrow.h"
#include "presentation/KerbSide.h"
#include "presentation/LookAtRickshaw.h"
#include "presentation/Minimap.h"
#include "presentation/camerarotation.h"
#include "presentation/camorbit.h"
#include "presentation/rotate.h"
#include "presentation/srcollTexture.h"
#include "presentation/VehicleSounds.h"
#include "presentation/DriveOnHint.h"
#include "presentation/LevelObjective.h"
#include "presentation/LoadingSpinner.h"
#include "presentation/PhoneMoment.h"
#include "presentation/PhoneRinger.h"
#include "presentation/StartCountdown.h"

// A new component needs its header included above and a line here.
void register_presentation_components() {
  auto& r = zr::Registry::global();
  r.add<zorvo::ArrowDirection>();
  r.add<zorvo::FadeVeil>();
  r.add<zorvo::KerbSide>();
  r.add<zorvo::camorbit>();
  r.add<zorvo::camerarotation>();
  r.add<zorvo::CameraRotateEffect>();
  r.add<zorvo::CameraAnimation>();
  r.add<zorvo::LookAtRickshaw>();
  // The TypedCaption base has no line of its own: it carries no ZR_COMPONENT and only lends its
  // typing to the captions.
  r.add<zorvo::AutoType>();
  r.add<zorvo::AutoTypeCutScene>();
  r.add<zorvo::srcollTexture>();
  r.add<zorvo::rotate>();
  r.add<zorvo::Fans_rotate>();
  r.add<zorvo::SelfDestroyScript>();
  r.add<zorvo::VehicleSounds>();
  // Declared in VehicleSounds.h beside its user. VehicleSounds adds it to the vehicle from code,
  // so a scene does not have to list it.
  r.add<zorvo::ImpactSensor>();
  r.add<zorvo::ButtonClicks>();
  r.add<zorvo::PhoneRinger>();
  r.add<zorvo::PhoneMoment>();
  r.add<zorvo::DriveOnHint>();
  r.add<zorvo::StartCountdown>();
  r.add<zorvo::LoadingSpinner>();
  r.add<zorvo::LevelObjective>();
  r.add<zorvo::FlatArrow>();
  r.add<zorvo::ArrowDistance>();
  r.add<zorvo::Minimap>();
}
