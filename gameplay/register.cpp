/*
 * Adds the gameplay component types to the engine's global registry in one call, so that a single
 * function holds the whole list.
 */
#include "gameplay/register.h"

#include "gameplay/GhostRun.h"
#include "gameplay/LevelResults.h"
#include "gameplay/MovePosition.h"
#include "gameplay/Rescue.h"
#include "gameplay/SaveNotice.h"
#include "gameplay/Toast.h"
#include "gameplay/SettingsPanel.h"
#include "gameplay/Zorvo_GameManager.h"
#include "gameplay/Zorvo_GamePannels.h"
#include "gameplay/Taxi_Handler.h"
#include "platform/core/registry.h"

void register_gameplay_components() {
  // This must stay a reference: adding to a copy would leave the global registry without these
  // types.
  auto& r = zr::Registry::global();
  r.add<zorvo::Zorvo_GameManager>();
  r.add<zorvo::Zorvo_GamePannels>();
  r.add<zorvo::Taxi_Handler>();
  r.add<zorvo::MovePosition>();
  r.add<zorvo::SaveNotice>();
  r.add<zorvo::Toast>();
  r.add<zorvo::ToastWhenShown>();
  r.add<zorvo::Rescue>();
  r.add<zorvo::SettingsPanel>();
  r.add<zorvo::LevelResults>();
  r.add<zorvo::GhostRun>();
}
