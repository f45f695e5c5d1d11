#pragma once
// A run of a level as the replay files see it: the settings keys the gameplay scene reads,
// a hash of what the run has come to (the vehicle's place, the fare, the coins, the level
// timer) and how the run ended. Reads only; nothing here changes the game.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zr {
class Engine;
}

namespace zorvo::run {

inline constexpr std::string_view kGameplayScene = "Zorvo_Lastscene";

// Every key of the settings store that the gameplay scene reads.
std::vector<std::string> simulation_keys();

// The state in one number; equal runs give equal numbers in one build.
uint64_t state_hash(const zr::Engine& engine);

// Where the player's vehicle is while the level timer runs (what a ghost follows); false
// before driving begins, while it stands still for a pause, and after the end.
bool driving_place(const zr::Engine& engine, float position[3], float rotation[4]);

enum class End { playing, complete, failed };
End how_it_ended();

// The mode and the level of that mode the store names now (the scene about to be played).
struct LevelId {
  int32_t mode = 0;
  int32_t level = 0;
};
LevelId stored_level();

}  // namespace zorvo::run
