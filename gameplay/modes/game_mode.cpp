#include "gameplay/modes/game_mode.h"

#include <string>

#include "gameplay/SaveKeys.h"
#include "gameplay/Toast.h"
#include "gameplay/modes/career_mode.h"
#include "gameplay/modes/free_mode.h"
#include "gameplay/modes/stunt_mode.h"

namespace zorvo {

namespace {
constexpr int32_t kLevelsPerMode = 9;  // advancing past the last one wraps to level 0
constexpr int32_t kLastUnlockingLevel = 9;

const CareerMode career_mode;
const FreeMode free_mode;
const StuntMode stunt_mode;
}  // namespace

const GameMode& GameMode::of(int32_t number) {
  switch (number) {
    case modes::free: return free_mode;
    case modes::stunt: return stunt_mode;
    default: return career_mode;
  }
}

const GameMode& GameMode::saved() { return of(save::mode()); }
const GameMode& GameMode::career() { return career_mode; }
const GameMode& GameMode::stunt() { return stunt_mode; }

zr::Routine GameMode::drop_off(Taxi_Handler&) const { return {}; }

const char* GameMode::fail_reason(const Zorvo_GameManager& m) const {
  const float* left = clock(m);
  return left && *left <= 0 ? "Out of time" : "";
}

void GameMode::pay_for_level(std::string_view lock_key, int32_t level, int32_t number) {
  using save::plus;
  // A lock below 1 (never written, or a bad stored value) means one open level.
  if (save::read(lock_key) < 1) save::write(lock_key, 1);
  save::write(keys::Coins, plus(save::read(keys::Coins), kCoinsPerLevel));
  Toast::post("Coins +" + std::to_string(kCoinsPerLevel));
  // Only finishing the highest open level opens a new one; replays only earn coins. The
  // stored level must be in range too: the manager plays level 0 for a level it has no
  // record of, and that must not turn "level 10 never unlocks" into an unlock.
  auto in_range = [](int32_t l) { return l >= 0 && l <= kLastUnlockingLevel; };
  if (in_range(level) && in_range(plus(number, -1)) && number == save::read(lock_key))
    save::write(lock_key, plus(save::read(lock_key), 1));
}

void GameMode::advance(std::string_view level_key) {
  save::write(level_key, save::plus(save::read(level_key), 1));
  if (save::read(level_key) >= kLevelsPerMode) save::write(level_key, 0);
}

}  // namespace zorvo
