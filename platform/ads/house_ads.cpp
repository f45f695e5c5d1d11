/*
 * Keeps the state of the offline promotion card and banners. A granted show request takes the next
 * promotion and stores its index for the promo getters. advance() feeds one of two clocks:
 * play_seconds_ decides when a card may open, card_seconds_ when it may close. Opening a card
 * takes a pause hold on the engine, which closing or destruction gives back.
 */
#include "platform/ads/house_ads.h"

#include "platform/core/engine.h"

namespace zr {

HouseAds::HouseAds(std::vector<HousePromo> promos) : promos_(std::move(promos)) {}

HouseAds::~HouseAds() {
  if (card_open_) release_hold();
}

const HousePromo& HouseAds::promo(size_t i) const {
  static const HousePromo none;
  return i < promos_.size() ? promos_[i] : none;
}

size_t HouseAds::next_promo() {
  if (promos_.empty()) return 0;
  // One counter serves card and banners alike: with three promotions, successive draws give 0, 1,
  // 2, 0.
  return rotation_++ % promos_.size();
}

void HouseAds::show_interstitial() {
  if (!enabled() || card_open_) return;
  if (play_seconds_ < kCardEverySeconds) return;
  if (gate_ && !gate_()) return;
  card_open_ = true;
  card_seconds_ = 0;
  card_promo_ = next_promo();
  ++cards_shown_;
  // The hold belongs to the engine running now; the card outlives scene loads, not engines.
  if (Engine* e = Engine::current()) {
    held_engine_ = e;
    e->hold_pause();
  }
}

void HouseAds::show_small_banner(BannerPosition position) {
  if (!enabled()) return;
  // A banner already up keeps its promotion and only moves.
  if (!small_) small_promo_ = next_promo();
  small_ = position;
}

void HouseAds::show_medium_banner(BannerPosition position) {
  if (!enabled()) return;
  if (!medium_) medium_promo_ = next_promo();
  medium_ = position;
}

void HouseAds::advance(double real_seconds) {
  if (real_seconds <= 0) return;
  if (card_open_)
    card_seconds_ += real_seconds;
  else
    play_seconds_ += real_seconds;
}

bool HouseAds::close_card() {
  if (!can_close()) return false;
  card_open_ = false;
  play_seconds_ = 0;
  release_hold();
  return true;
}

void HouseAds::release_hold() {
  // Compared before use: the engine that was held may be gone, and another one must not lose a
  // hold it did not give.
  if (held_engine_ && held_engine_ == Engine::current()) held_engine_->release_pause();
  held_engine_ = nullptr;
}

HouseAds* house_ads() { return dynamic_cast<HouseAds*>(ads()); }

}  // namespace zr
