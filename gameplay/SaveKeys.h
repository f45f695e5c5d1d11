#pragma once
// The keys the game keeps in the settings store, and small typed accessors over it.
// Every read asks the store again: nothing is cached, so a value written in one scene is
// what the next scene reads. A key never written reads 0.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/store/settings.h"

namespace zorvo {

namespace keys {
inline constexpr std::string_view agree = "agree";                    // privacy consent given: 1
inline constexpr std::string_view Mode = "Mode";                      // 0 career, 1 free, 2 stunt
inline constexpr std::string_view CurrentLevel = "CurrentLevel";      // career level, from 0
inline constexpr std::string_view CurrentLevel1 = "CurrentLevel1";    // read in free mode; never written
inline constexpr std::string_view CurrentLevel2 = "CurrentLevel2";    // stunt level, from 0
inline constexpr std::string_view LevelLock = "LevelLock";            // open career levels, from 1 (below 1 counts as 1)
inline constexpr std::string_view LevelLock2 = "LevelLock2";          // open stunt levels, from 1 (below 1 counts as 1)
inline constexpr std::string_view Coins = "Coins";                    // balance that buys vehicles
inline constexpr std::string_view Total_Currency = "Total_Currency";  // coins picked up, running total
inline constexpr std::string_view L_Coins = "L_Coins";                // coins picked up, second total
inline constexpr std::string_view SelectedWeapon = "SelectedWeapon";  // vehicle to drive, from 0
inline constexpr std::string_view checkLocking = "checkLocking";      // 1 once the garage wrote its prices

// A level's best completed run: its time in hundredths of a second and its stars (1 to 3);
// absent until the level is first completed. Mode and level as in "Mode" and the level keys:
// "BestTime0_3" is career level 4, "BestStars2_0" the first stunt level.
inline std::string BestTime(int32_t mode, int32_t level) { return "BestTime" + std::to_string(mode) + "_" + std::to_string(level); }
inline std::string BestStars(int32_t mode, int32_t level) { return "BestStars" + std::to_string(mode) + "_" + std::to_string(level); }

// Remaining price of vehicle i: "Weapons" and i in decimal, no separator ("Weapons3").
inline std::string Weapons(int32_t vehicle) { return "Weapons" + std::to_string(vehicle); }
}  // namespace keys

namespace save {
inline int32_t read(std::string_view key) { return zr::settings().read_int(key); }
inline int32_t read(std::string_view key, int32_t fallback) { return zr::settings().read_int(key, fallback); }
inline void write(std::string_view key, int32_t value) { zr::settings().write_int(key, value); }
// Puts every write so far on disk now, even inside a frame whose writes wait for its end;
// true once they are there. For what the player must not lose, like a purchase.
inline bool commit() { return zr::settings().flush(); }
// Why progress is not being saved, for the player; empty when all is well.
inline const std::string& save_problem() { return zr::settings().problem(); }
// Every write so far is where it lasts (in a browser: its copy to the browser's storage is done).
inline bool stored() { return zr::settings().all_stored(); }

inline int32_t mode() { return read(keys::Mode); }
inline int32_t current_level() { return read(keys::CurrentLevel); }
inline int32_t current_level2() { return read(keys::CurrentLevel2); }
inline int32_t selected_vehicle() { return read(keys::SelectedWeapon); }
inline int32_t coins() { return read(keys::Coins); }
// Open levels of a mode's lock key; an absent key (0) or a bad value below 1 counts as
// one open level.
inline int32_t open_levels(std::string_view lock_key) {
  const int32_t v = read(lock_key);
  return v < 1 ? 1 : v;
}
// Price of vehicle i; the garage's purchase passes the scene's price as the default.
inline int32_t vehicle_price(int32_t vehicle, int32_t scene_price) { return read(keys::Weapons(vehicle), scene_price); }
inline bool vehicle_owned(int32_t vehicle) { return read(keys::Weapons(vehicle)) == 0; }

// Saved numbers can hold anything a player or an old build wrote: at the top they stay at
// the top instead of wrapping to a negative balance.
inline int32_t plus(int32_t a, int32_t b) {
  int32_t out = 0;
  if (__builtin_add_overflow(a, b, &out)) return b > 0 ? INT32_MAX : INT32_MIN;
  return out;
}
}  // namespace save

}  // namespace zorvo
