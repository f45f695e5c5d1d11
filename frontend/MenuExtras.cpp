/*
 * Chooses which prompt, if any, greets the player when the menu starts, and takes a named
 * promotion to its panel by driving the scene's Zorvo_mainmenu. The rating flag is saved, so it
 * outlasts the process, while played and promoted are static and survive scene loads only.
 */
#include "frontend/MenuExtras.h"

#include <algorithm>

#include "frontend/Zorvo_mainmenu.h"
#include "frontend/helpers.h"
#include "gameplay/SaveKeys.h"
#include "gameplay/modes/game_mode.h"
#include "platform/core/engine.h"

namespace zorvo {

namespace {
constexpr std::string_view kRatePrompted = "RatePrompted";  // 1 once the rating prompt showed
}

void MenuExtras::describe(zr::ClassBuilder<MenuExtras>& c) {
  c.field("ratePanel", &MenuExtras::ratePanel)
      .field("promoPanel", &MenuExtras::promoPanel)
      .field("promotions", &MenuExtras::promotions)
      .op("RateNow", &MenuExtras::RateNow)
      .op("RateLater", &MenuExtras::RateLater)
      .op("ClosePromo", &MenuExtras::ClosePromo)
      .op("Promote", &MenuExtras::Promote);
}

int32_t MenuExtras::completed_levels() {
  // Each lock value counts open levels, the first included: 3 and 2 give 2 + 1 = 3, just enough
  // for the rating prompt. The clamp stops an unset 0 from counting as -1.
  return std::max(0, save::read(keys::LevelLock) - 1) + std::max(0, save::read(keys::LevelLock2) - 1);
}

void MenuExtras::start() {
  fe::set_active(ratePanel, false);
  fe::set_active(promoPanel, false);
  if (completed_levels() >= kLevelsBeforeRating && save::read(kRatePrompted) == 0) {
    save::write(kRatePrompted, 1);
    fe::set_active(ratePanel, true);
    // One prompt a visit: promoted stays false, so the promotion can still show on a later visit.
    return;
  }
  if (played && !promoted) {
    promoted = true;
    fe::set_active(promoPanel, true);
  }
}

void MenuExtras::RateNow() {
  fe::set_active(ratePanel, false);
  if (auto* menu = engine().find<Zorvo_mainmenu>()) menu->rate();
}

void MenuExtras::RateLater() { fe::set_active(ratePanel, false); }

void MenuExtras::ClosePromo() { fe::set_active(promoPanel, false); }

void MenuExtras::open_promotion(const std::string& opens) {
  auto it = std::find_if(promotions.begin(), promotions.end(), [&](const MenuPromotion& p) { return p.opens == opens; });
  Zorvo_mainmenu* menu = engine().find<Zorvo_mainmenu>();
  // An unknown name leaves any open prompt as it is.
  if (it == promotions.end() || !menu) return;
  fe::set_active(ratePanel, false);
  fe::set_active(promoPanel, false);
  if (it->mode >= 0) menu->ModeSelection(it->mode);
  if (GameMode::exists(it->mode)) menu->unlock_levels_of(GameMode::of(it->mode));
  menu->EnablePannel(it->panel.get());
  if (it->vehicle >= 0) {
    menu->VehilceSelection(it->vehicle);
    // VehilceSelection() does not touch the specification sheets, so they are matched to the
    // vehicle here.
    fe::set_all_active(menu->Specifications, false);
    fe::set_element_active(menu->Specifications, it->vehicle, true);
  }
}

}  // namespace zorvo
