#pragma once
// A way to play as one object: what a level start sets up, how a fare is placed, picked up
// and dropped off, what comes after a drop-off, whether and how a level completes, what it
// pays, what its clock counts and why it failed. The manager's ModeCount (set from the
// saved "Mode" at level start) names the mode; code that behaves differently per mode asks
// `GameMode::of(number)` or `Zorvo_GameManager::mode()` instead of testing the number.
//
// The modes keep no state: the level's state stays in the manager's and the panels' fields,
// which scene files and saved data name, and every call is handed the objects it works on.
// A mode whose part of an operation is nothing keeps the default below.
#include <cstdint>
#include <string>
#include <string_view>

#include "gameplay/modes/numbers.h"
#include "platform/core/routine.h"

namespace zr {
class Object;
}  // namespace zr

namespace zorvo {

class Taxi_Handler;
class Zorvo_GameManager;
class Zorvo_GamePannels;

class GameMode {
 public:
  virtual ~GameMode() = default;

  // The mode a saved number names; a number the game has no mode for reads as career,
  // as the level start plays it.
  static const GameMode& of(int32_t number);
  // The mode the saved "Mode" key names (for code that runs before or without a manager).
  static const GameMode& saved();
  // The modes by name, for code that belongs to one of them (the menu's level grids).
  static const GameMode& career();
  static const GameMode& stunt();
  // Whether the game has a mode of that number.
  static bool exists(int32_t number) { return modes::valid(number); }

  virtual int32_t number() const = 0;
  // As the game's texts name it ("career level 3", "free mode").
  virtual std::string_view name() const = 0;

  // ---- the level start ----
  virtual void start(Zorvo_GameManager& m) const = 0;

  // ---- the fare cycle ----
  // Whether the mode carries passengers (the arrow, the instruction and the boarding
  // sequences); a stunt course has an end bay instead.
  virtual bool has_fares() const { return false; }
  // The vehicle and the first fare: the passenger out, the pick-up zone laid, the arrow on it.
  virtual void place_first_fare(Zorvo_GameManager&) const {}
  // Picked up: the drop-off zone laid, the arrow on it, its instruction.
  virtual void lay_drop_off(Zorvo_GameManager&) const {}
  // After a drop-off: the next passenger out and its pick-up zone laid.
  virtual void lay_next_fare(Zorvo_GameManager&) const {}
  // The pick-up instruction of the current fare, even while a passenger is aboard.
  virtual void describe_pick_up(Zorvo_GameManager&) const {}
  // Back to the current fare's start place.
  virtual void reset_vehicle(Zorvo_GameManager&) const {}
  // The current fare's passenger, or nullptr.
  virtual zr::Object* passenger(const Zorvo_GameManager&) const { return nullptr; }
  // Seconds from the boarding's fade-out until the passenger takes the seat.
  virtual double seat_after() const { return 0; }
  // The drop-off sequence the taxi handler runs once the gauge is full.
  virtual zr::Routine drop_off(Taxi_Handler& taxi) const;
  // The fare just served: on to the next one, or the level is complete.
  virtual void next_fare_or_complete(Zorvo_GameManager&) const {}
  // Whether the current passenger rides on hidden as part of the seat after boarding.
  virtual bool hides_rider_on_seat() const { return false; }

  // ---- the clock and the end ----
  // Seconds left on the countdown of the current fare or level, counted down in place;
  // nullptr when the mode has no clock or its record is missing.
  virtual float* clock(Zorvo_GameManager&) const { return nullptr; }
  const float* clock(const Zorvo_GameManager& m) const { return clock(const_cast<Zorvo_GameManager&>(m)); }
  // Whether a level of this mode can be completed (the free ring never ends).
  virtual bool completes() const { return false; }
  // A completed level's reward: coins, and the next level opened.
  virtual void pay(const Zorvo_GameManager&, const Zorvo_GamePannels&) const {}
  // Why the attempt failed, as the fail panel says it, or empty when the mode has no reason.
  virtual const char* fail_reason(const Zorvo_GameManager& m) const;
  // The complete panel's NEXT: the saved level moves on (and wraps after the last).
  virtual void advance_level() const {}
  // The saved key counting the mode's open levels; empty when it has no level list.
  virtual std::string_view lock_key() const { return {}; }
  // Whether this is career level `level` (from 0) by the saved "CurrentLevel".
  virtual bool is_career_level(int32_t) const { return false; }
  // The saved level to play, from 0 (a mode without levels: 0).
  virtual int32_t saved_level() const { return 0; }

  // ---- a completed level's stars (gameplay/level_results.h keeps the bests) ----
  // What a completed level pays beside its stars.
  static constexpr int32_t kCoinsPerLevel = 500;
  // The level being played, from 0 (a mode without levels: 0).
  virtual int32_t level(const Zorvo_GameManager&) const { return 0; }
  // One to three stars for a finish after `seconds` of driving, with `left` of `given`
  // seconds on the clock (a mode without a clock is handed 0 and 0); 0 for a mode that
  // gives none.
  virtual int32_t stars(const Zorvo_GameManager&, float /*seconds*/, float /*left*/, float /*given*/) const { return 0; }
  // The bands as the start screen shows them; empty when the mode gives no stars.
  virtual std::string star_bands(const Zorvo_GameManager&) const { return {}; }

 protected:
  // Coins for the level, and the next level opened when this was the highest open one.
  static void pay_for_level(std::string_view lock_key, int32_t level, int32_t number);
  // The saved level key moves on by one, back to 0 after the last level.
  static void advance(std::string_view level_key);
};

}  // namespace zorvo
