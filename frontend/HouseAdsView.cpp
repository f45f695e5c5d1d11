/*
 * Mirrors the house-ads service onto a strip, a panel and a card, and passes the player's taps
 * back to it. No ad state is kept here: sync() reads the service afresh at start, on every update
 * once the service's clock has advanced, and after a tap that closes the card. A tapped promotion
 * is opened through the MenuExtras of the current scene. The service may be null, and then the
 * strip, panel and card are all hidden.
 */
#include "frontend/HouseAdsView.h"

#include <algorithm>
#include <cmath>

#include "frontend/MenuExtras.h"
#include "frontend/helpers.h"
#include "gameplay/SaveKeys.h"
#include "gameplay/modes/game_mode.h"
#include "platform/ads/house_ads.h"
#include "platform/core/engine.h"

namespace zorvo {

namespace {

// Where a banner's rectangle is anchored for each position (and its pivot).
zr::Vec2 anchor_of(zr::BannerPosition p) {
  using P = zr::BannerPosition;
  switch (p) {
    case P::Top: return {0.5f, 1};
    case P::Bottom: return {0.5f, 0};
    case P::TopLeft: return {0, 1};
    case P::TopRight: return {1, 1};
    case P::BottomLeft: return {0, 0};
    case P::BottomRight: return {1, 0};
    case P::Center: return {0.5f, 0.5f};
  }
  // Reached only by a value that no case lists, which lands at the bottom centre.
  return {0.5f, 0};
}

// Anchor and pivot share one point, so a zero offset puts the rectangle flush inside its edge or
// corner: Top gives (0.5, 1), the middle of the top edge.
void place(zr::Object* o, zr::BannerPosition p, zr::Vec2 offset) {
  if (!o) return;
  auto* rt = o->get<zr::RectTransform>();
  if (!rt) return;
  const zr::Vec2 a = anchor_of(p);
  rt->anchor_min = rt->anchor_max = rt->pivot = a;
  rt->anchored_position = offset;
}

bool same_side(zr::BannerPosition a, zr::BannerPosition b) { return a == b; }

}  // namespace

void HouseAdsView::describe(zr::ClassBuilder<HouseAdsView>& c) {
  c.field("strip", &HouseAdsView::strip)
      .field("stripText", &HouseAdsView::stripText)
      .field("panel", &HouseAdsView::panel)
      .field("panelText", &HouseAdsView::panelText)
      .field("card", &HouseAdsView::card)
      .field("cardText", &HouseAdsView::cardText)
      .field("closeButton", &HouseAdsView::closeButton)
      .field("closeLabel", &HouseAdsView::closeLabel)
      .field("covered_by", &HouseAdsView::covered_by)
      .op("Close", &HouseAdsView::Close)
      .op("TapCard", &HouseAdsView::TapCard)
      .op("TapStrip", &HouseAdsView::TapStrip)
      .op("TapPanel", &HouseAdsView::TapPanel);
}

// Saved level choices last beyond a drive, so the scene name is tested too: with career level 0
// chosen, a card may still open in the menu.
bool HouseAdsView::card_allowed(const zr::Engine& engine) {
  const bool first_career_level =
      engine.scene_name() == "Zorvo_Lastscene" && GameMode::saved().is_career_level(0);
  return !first_career_level;
}

void HouseAdsView::start() {
  if (zr::HouseAds* s = zr::house_ads()) {
    zr::Engine* e = &engine();
    // The service keeps this gate with a bare engine pointer, so the pointer is compared with the
    // current engine before it is dereferenced; for another engine the answer is false.
    s->set_gate([e] { return zr::Engine::current() == e && card_allowed(*e); });
  }
  sync();
}

void HouseAdsView::update() {
  // Unscaled time keeps the countdown moving while the game is paused at time scale 0.
  if (zr::HouseAds* s = zr::house_ads()) s->advance(engine().time().unscaled_delta_time);
  sync();
}

void HouseAdsView::sync() {
  zr::HouseAds* s = zr::house_ads();
  bool covered = false;
  // One active object in the list hides both banners; the card ignores it.
  for (const auto& o : covered_by) covered = covered || (o && o->active());
  const bool small_up = s && s->small_banner() && !covered;
  const bool medium_up = s && s->medium_banner() && !covered;
  fe::set_active(strip, small_up);
  fe::set_active(panel, medium_up);
  if (small_up) {
    place(strip.get(), *s->small_banner(), {0, 0});
    fe::set_text(stripText, s->small_promo().text);
  }
  if (medium_up) {
    // Two banners on one side stack, the strip nearest the edge.
    zr::Vec2 offset{0, 0};
    if (small_up && same_side(*s->small_banner(), *s->medium_banner())) {
      // A strip 50 high moves the panel by 58, its height plus a gap of 8: down (-58) from a top
      // anchor, up (+58) from the others.
      const float h = strip.get() && strip->get<zr::RectTransform>() ? strip->get<zr::RectTransform>()->size_delta.y : 0;
      const zr::Vec2 a = anchor_of(*s->medium_banner());
      offset.y = a.y >= 1 ? -(h + 8) : h + 8;
    }
    place(panel.get(), *s->medium_banner(), offset);
    fe::set_text(panelText, s->medium_promo().text);
  }
  const bool card_up = s && s->card_open();
  fe::set_active(card, card_up);
  if (card_up) {
    fe::set_text(cardText, s->card_promo().text);
    if (zr::Button* b = closeButton.get()) b->interactable = s->can_close();
    // Rounded up, so 1.5 s left reads as 2; the floor of 1 avoids showing 0 while the button is
    // still disabled.
    const int wait = static_cast<int>(std::ceil(zr::HouseAds::kCloseAfterSeconds - s->card_seconds()));
    fe::set_text(closeLabel, s->can_close() ? "CLOSE" : "CLOSE IN " + std::to_string(std::max(wait, 1)));
  }
}

void HouseAdsView::Close() {
  if (zr::HouseAds* s = zr::house_ads()) s->close_card();
  sync();
}

// Without a MenuExtras in the scene the tap opens nothing, though TapCard() has closed the card by
// then.
void HouseAdsView::open_promotion(const std::string& name) {
  if (MenuExtras* extras = engine().find<MenuExtras>()) extras->open_promotion(name);
}

void HouseAdsView::TapCard() {
  zr::HouseAds* s = zr::house_ads();
  if (!s || !s->can_close()) return;
  // Copied first, so the name does not depend on what card_promo() holds after the card closes.
  const std::string opens = s->card_promo().opens;
  s->close_card();
  open_promotion(opens);
  sync();
}

void HouseAdsView::TapStrip() {
  if (zr::HouseAds* s = zr::house_ads(); s && s->small_banner()) open_promotion(s->small_promo().opens);
}

void HouseAdsView::TapPanel() {
  if (zr::HouseAds* s = zr::house_ads(); s && s->medium_banner()) open_promotion(s->medium_promo().opens);
}

}  // namespace zorvo
