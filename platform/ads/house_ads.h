#pragma once
// The offline advertising service: our own promotions instead of a network's ads, so the
// game never goes online for them. A banner is a strip promoting another mode or a
// vehicle; an interstitial is a full-screen card whose close control becomes usable after
// 2 s of real time. While a card is up (card_open()), the engine's pause hold holds (game time and sound stand still); the time scale is never written,
// so closing a card leaves a paused game paused. At most one card every 3 minutes of play,
// counted from launch, and none while the gate says no (the first career level).
//
// The service keeps state only; a view component in the game draws it and feeds it real
// time through advance().
#include <functional>
#include <optional>
#include <vector>

#include "platform/ads/ad_service.h"
#include "platform/ads/service_config.h"

namespace zr {

class Engine;

class HouseAds final : public AdService {
 public:
  static constexpr double kCardEverySeconds = 180;  // of play, between cards
  static constexpr double kCloseAfterSeconds = 2;   // real time a card stays before it can go

  explicit HouseAds(std::vector<HousePromo> promos = {});
  ~HouseAds() override;

  void configure(const AdUnitIds& ids) override { ids_ = ids; }
  void show_interstitial() override;
  void show_small_banner(BannerPosition position) override;
  void show_medium_banner(BannerPosition position) override;
  void hide_small_banner() override { small_.reset(); }
  void hide_medium_banner() override { medium_.reset(); }

  // Real seconds passed: play time while no card is up, the card's time while one is.
  void advance(double real_seconds);
  // Whether a card may open now, beside the 3-minute rule; unset allows it.
  void set_gate(std::function<bool()> gate) { gate_ = std::move(gate); }

  const std::optional<BannerPosition>& small_banner() const { return small_; }
  const std::optional<BannerPosition>& medium_banner() const { return medium_; }
  bool card_open() const { return card_open_; }
  bool can_close() const { return card_open_ && card_seconds_ >= kCloseAfterSeconds; }
  // Real seconds the open card has been up.
  double card_seconds() const { return card_open_ ? card_seconds_ : 0; }
  // Closes the card once its close control is usable; true when it closed.
  bool close_card();
  int cards_shown() const { return cards_shown_; }
  double seconds_since_card() const { return play_seconds_; }

  // What the card and each banner promote (empty text when there are no promotions).
  const HousePromo& card_promo() const { return promo(card_promo_); }
  const HousePromo& small_promo() const { return promo(small_promo_); }
  const HousePromo& medium_promo() const { return promo(medium_promo_); }
  const AdUnitIds& unit_ids() const { return ids_; }

 private:
  const HousePromo& promo(size_t i) const;
  size_t next_promo();
  void release_hold();

  std::vector<HousePromo> promos_;
  AdUnitIds ids_;
  std::function<bool()> gate_;
  std::optional<BannerPosition> small_, medium_;
  size_t small_promo_ = 0, medium_promo_ = 0, card_promo_ = 0, rotation_ = 0;
  bool card_open_ = false;
  double card_seconds_ = 0;
  double play_seconds_ = 0;  // since launch or the last card closed
  int cards_shown_ = 0;
  Engine* held_engine_ = nullptr;
};

// The running HouseAds service, or nullptr when another service (or none) is installed.
HouseAds* house_ads();

}  // namespace zr
