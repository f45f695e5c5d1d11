#pragma once
// The menu's extras beside its controller: a rating prompt once the player has completed
// three levels (shown once, ever), a promotion panel for the other modes when the player
// comes back from play (once a run), and the panels that house-ad promotions open.
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace zorvo {

// A promotion target: `opens` is the name house ads use; the panel is shown through the
// menu's EnablePannel after choosing `mode` (-1: none) and opening its level grid, or
// showing `vehicle` in the garage (-1: none).
struct MenuPromotion {
  std::string opens;
  zr::Handle<zr::Object> panel;
  int32_t mode = -1;
  int32_t vehicle = -1;
  static void describe(zr::RecordBuilder<MenuPromotion>& b) {
    b.field("opens", &MenuPromotion::opens)
        .field("panel", &MenuPromotion::panel)
        .field("mode", &MenuPromotion::mode)
        .field("vehicle", &MenuPromotion::vehicle);
  }
};

class MenuExtras : public zr::Component {
 public:
  ZR_COMPONENT(MenuExtras);
  static constexpr int32_t kLevelsBeforeRating = 3;

  zr::Handle<zr::Object> ratePanel;
  zr::Handle<zr::Object> promoPanel;
  std::vector<MenuPromotion> promotions;
  static void describe(zr::ClassBuilder<MenuExtras>& c);

  void start() override;

  void RateNow();
  void RateLater();
  void ClosePromo();
  void Promote(std::string opens) { open_promotion(opens); }
  void open_promotion(const std::string& opens);

  // Levels completed so far: every level opened beyond the first of each mode.
  static int32_t completed_levels();
  // Whether the menu has sent the player into play this run, and whether the promotion
  // showed; new_run() starts over (a new process, a test).
  static inline bool played = false;
  static inline bool promoted = false;
  static void new_run() {
    played = false;
    promoted = false;
  }
};

}  // namespace zorvo
