#pragma once
// The object tags the game's code looks for. Scenes set the same words as text; code names
// them here so a misspelt tag fails to compile instead of never matching.
#include <string_view>

namespace zorvo::tags {

inline constexpr std::string_view Player = "Player";        // the vehicle being driven
inline constexpr std::string_view PickPoint = "PickPoint";  // pick-up zone of the current fare
inline constexpr std::string_view DropPoint = "DropPoint";  // drop-off zone of the current fare
inline constexpr std::string_view Finish = "Finish";        // end of a stunt course
inline constexpr std::string_view Target = "Target";        // where the service stop parks the vehicle

// Triggers the vehicle drives through.
inline constexpr std::string_view Fuel = "Fuel";
inline constexpr std::string_view Magnet = "Magnet";
inline constexpr std::string_view Coinss = "Coinss";  // a coin to pick up
inline constexpr std::string_view level_failed = "level_failed";
inline constexpr std::string_view rampanim = "rampanim";  // its parent's animator starts
inline constexpr std::string_view cube = "cube";          // slow-motion stunt jump
inline constexpr std::string_view hurdle = "hurdle";      // a knock costs a life
inline constexpr std::string_view start_stunt = "start_stunt";
inline constexpr std::string_view End_stunt = "End_stunt";
inline constexpr std::string_view CarThoraAgy = "CarThoraAgy";          // lifts the vehicle 20 m
inline constexpr std::string_view CarThoraAgyNew = "CarThoraAgyNew";    // lifts it 180 m
inline constexpr std::string_view CarThorwOperAgy = "CarThorwOperAgy";

// The passenger's boarding: the doors of the rickshaw and its seat.
inline constexpr std::string_view LeftDoor = "LeftDoor";
inline constexpr std::string_view RightDoor = "RightDoor";
inline constexpr std::string_view Sit = "Sit";

}  // namespace zorvo::tags
