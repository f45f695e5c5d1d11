#pragma once
// The three ways to play. The saved "Mode" key and Zorvo_GameManager::ModeCount hold these
// numbers, so they stay plain integers with these values.
#include <cstdint>

namespace zorvo::modes {

inline constexpr int32_t career = 0;  // levels of fares against the clock
inline constexpr int32_t free = 1;    // a ring of fares with no end
inline constexpr int32_t stunt = 2;   // courses with a finish, no fares

inline constexpr bool valid(int32_t mode) { return mode >= career && mode <= stunt; }
// Career and free mode carry passengers; stunt courses do not.
inline constexpr bool has_fares(int32_t mode) { return mode == career || mode == free; }

}  // namespace zorvo::modes
