#pragma once
// The numbers of the three ways to play. The saved "Mode" key and
// Zorvo_GameManager::ModeCount hold these, so they stay plain integers with these values.
// Only the modes themselves (gameplay/modes/) test them; everything else asks the
// GameMode the number names (game_mode.h).
#include <cstdint>

namespace zorvo::modes {

inline constexpr int32_t career = 0;  // levels of fares against the clock
inline constexpr int32_t free = 1;    // a ring of fares with no end
inline constexpr int32_t stunt = 2;   // courses with a finish, no fares

inline constexpr bool valid(int32_t mode) { return mode >= career && mode <= stunt; }

}  // namespace zorvo::modes
