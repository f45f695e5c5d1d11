#pragma once
// The animator parameters and states the game's code sets. The animator files name the
// same words as text; code names them here so a misspelt one fails to compile instead of
// setting a parameter no state listens to.
#include <string_view>

namespace zorvo::anim {

// Passengers
inline constexpr std::string_view SitCar = "SitCar";      // seated in the rickshaw
inline constexpr std::string_view HandCall = "HandCall";  // waving the rickshaw down
inline constexpr std::string_view Vertical = "Vertical";  // walking speed, 0..1
inline constexpr std::string_view Mirror = "Mirror";      // boards from the other side
inline constexpr std::string_view state = "state";        // the driver's and passengers' pose number
inline constexpr std::string_view Walk = "Walk";          // state: walking to the rickshaw

// The rickshaw's controls: the reverse gear lamp
inline constexpr std::string_view Reverse = "Reverse";
// Cut-scene cameras: the second camera takes over
inline constexpr std::string_view twocameras = "twocameras";
// Traffic: the car waits
inline constexpr std::string_view stop = "stop";

}  // namespace zorvo::anim
