#pragma once
// Draws the offline house-ads service: the banner strips and the full-screen card live on
// a canvas of their own that is kept across scene loads (it sits in the splash scene with
// `dontdestroy`). Each frame it feeds the service real time and mirrors its state; its
// controls close the card (usable after 2 s) and open the menu's panel a promotion names.
#include <vector>

#include "platform/core/component.h"

namespace zr {
class Button;
class Text;
}  // namespace zr

namespace zorvo {

class HouseAdsView : public zr::Component {
 public:
  ZR_COMPONENT(HouseAdsView);
  zr::Handle<zr::Object> strip;  // small banner
  zr::Handle<zr::Text> stripText;
  zr::Handle<zr::Object> panel;  // medium banner
  zr::Handle<zr::Text> panelText;
  zr::Handle<zr::Object> card;   // interstitial
  zr::Handle<zr::Text> cardText;
  zr::Handle<zr::Button> closeButton;
  zr::Handle<zr::Text> closeLabel;
  // Panels the banners never show over (the consent panel): while one is up, no strip.
  std::vector<zr::Handle<zr::Object>> covered_by;
  static void describe(zr::ClassBuilder<HouseAdsView>& c);

  void start() override;
  void update() override;

  void Close();
  void TapCard();
  void TapStrip();
  void TapPanel();

  // Whether a card may open now: never in the first career level.
  static bool card_allowed(const zr::Engine& engine);

 private:
  void sync();
  void open_promotion(const std::string& name);
};

}  // namespace zorvo
