/*
 * Polls the scene's loader for a SceneLoad and draws its progress. start() hides the bar and
 * remembers one loader; late_update() leaves the bar untouched until that loader reports a load.
 */
#include "frontend/LoadingBar.h"

#include <cmath>

#include "frontend/helpers.h"
#include "frontend/Splash.h"
#include "frontend/Taxi_Splash.h"
#include "frontend/splashlaoding.h"
#include "platform/core/engine.h"

namespace zorvo {

void LoadingBar::describe(zr::ClassBuilder<LoadingBar>& c) {
  c.field("bar", &LoadingBar::bar).field("fill", &LoadingBar::fill).field("percent", &LoadingBar::percent);
}

void LoadingBar::start() {
  // Hidden before the lookup, so a scene with no known loader keeps the bar hidden.
  fe::set_active(bar, false);
  // Whichever loader this scene carries; looked up once, not every frame.
  if (auto* s = engine().find<splashlaoding>())
    source_handle_ = zr::Handle<zr::Component>(s);
  else if (auto* sp = engine().find<Splash>())
    source_handle_ = zr::Handle<zr::Component>(sp);
  else if (auto* tp = engine().find<Taxi_Splash>())
    source_handle_ = zr::Handle<zr::Component>(tp);
}

void LoadingBar::late_update() {
  const zr::SceneLoad* load = nullptr;
  if (zr::Component* c = source_handle_.get()) {
    // The handle holds only the common base type, so casts recover the loader. SplashBase covers
    // both Splash and Taxi_Splash.
    if (auto* s = dynamic_cast<splashlaoding*>(c)) load = s->scene_load();
    if (auto* s = dynamic_cast<SplashBase*>(c)) load = s->scene_load();
  }
  if (!load) return;
  fe::set_active(bar, true);
  // A finished load counts as full, whatever its last progress value was. A progress of 0.426
  // shows as 43%.
  const float p = load->done ? 1.0f : load->progress;
  if (zr::Image* f = fill.get()) f->set_fill_amount(p);
  fe::set_text(percent, std::to_string(static_cast<int>(std::lround(p * 100))) + "%");
}

}  // namespace zorvo
