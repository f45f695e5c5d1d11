/*
 * Adds the front end's component classes to the one global registry, which is shared with the
 * other folders' classes. Scenes have to be loaded after this has run, since their components are
 * named by type.
 */
#include "frontend/register.h"

#include "frontend/Adiconscript.h"
#include "frontend/Banner_Check.h"
#include "frontend/CameraRotator.h"
#include "frontend/HouseAdsView.h"
#include "frontend/LoadingBar.h"
#include "frontend/LoadingScript.h"
#include "frontend/MainMenu.h"
#include "frontend/MenuExtras.h"
#include "frontend/MenuFocus.h"
#include "frontend/MusicSwitch.h"
#include "frontend/PanelAd.h"
#include "frontend/ShowIntersetial.h"
#include "frontend/Splash.h"
#include "frontend/Taxi_Splash.h"
#include "frontend/Zorvo_mainmenu.h"
#include "frontend/ad_markers.h"
#include "frontend/dontdestroy.h"
#include "frontend/small_banner.h"
#include "frontend/splashlaoding.h"
#include "platform/core/registry.h"

// SplashBase has no entry, being only the shared base of the splash variants. The marker classes
// do nothing but still need theirs, because scenes may carry them.
void register_frontend_components() {
  auto& r = zr::Registry::global();
  r.add<zorvo::Splash>();
  r.add<zorvo::Taxi_Splash>();
  r.add<zorvo::splashlaoding>();
  r.add<zorvo::LoadingScript>();
  r.add<zorvo::dontdestroy>();
  r.add<zorvo::LoadingBar>();
  r.add<zorvo::Zorvo_mainmenu>();
  r.add<zorvo::MainMenu>();
  r.add<zorvo::CameraRotator>();
  r.add<zorvo::MenuFocus>();
  r.add<zorvo::MenuExtras>();
  r.add<zorvo::small_banner>();
  r.add<zorvo::PanelAd>();
  r.add<zorvo::Banner_Check>();
  r.add<zorvo::ShowIntersetial>();
  r.add<zorvo::Adiconscript>();
  r.add<zorvo::SPLASH_ADS>();
  r.add<zorvo::PANEL_ADS>();
  r.add<zorvo::HouseAdsView>();
  r.add<zorvo::MusicSwitch>();
}
