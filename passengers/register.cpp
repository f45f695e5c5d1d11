/*
 * Adds the passenger component classes to the engine's global registry in one call, from a fixed
 * list of types.
 */
#include "passengers/register.h"

#include "passengers/CallSkip.h"
#include "passengers/CutScene1.h"
#include "passengers/CutScene2.h"
#include "passengers/CutScene3.h"
#include "passengers/CutScene4.h"
#include "passengers/CutScene5.h"
#include "passengers/CutScene6.h"
#include "passengers/CutScene7.h"
#include "passengers/CutScene8.h"
#include "passengers/Drivercontroller.h"
#include "passengers/PassangerController.h"
#include "passengers/PassangerCutScene.h"
#include "passengers/PassangerHandler.h"
#include "passengers/callpannel.h"
#include "passengers/cameraCutscene.h"
#include "passengers/door_sound.h"
#include "passengers/enteringcar.h"
#include "passengers/move_towards.h"
#include "passengers/startrun.h"
#include "platform/core/registry.h"
// This function adds only the types spelled out in it. A new passenger component needs an add line
// here and its header included above, because add takes the class itself as a template argument.
void register_passengers_components() {
  // The reference matters: with plain auto the classes would be added to a local copy of the
  // registry, or the line would not compile.
  auto& r = zr::Registry::global();
  r.add<zorvo::PassangerController>();
  r.add<zorvo::PassangerHandler>();
  r.add<zorvo::startrun>();
  r.add<zorvo::move_towards>();
  r.add<zorvo::door_sound>();
  r.add<zorvo::enteringcar>();
  r.add<zorvo::Drivercontroller>();
  r.add<zorvo::CutScene1>();
  r.add<zorvo::CutScene2>();
  r.add<zorvo::CutScene3>();
  r.add<zorvo::CutScene4>();
  r.add<zorvo::CutScene5>();
  r.add<zorvo::CutScene6>();
  r.add<zorvo::CutScene7>();
  r.add<zorvo::CutScene8>();
  r.add<zorvo::callpannel>();
  r.add<zorvo::CallSkip>();
  r.add<zorvo::PassangerCutScene>();
  r.add<zorvo::cameraCutscene>();
}
