#pragma once
// Names of the operations the game's code calls later by name (invoke). The class that owns
// an operation registers it under the same constant, so a misspelt name fails to compile;
// scenes and the console keep naming operations as text.
// Character arrays, because registration takes a string and invoke a string view.

namespace zorvo::ops {

// Zorvo_GameManager
inline constexpr char Cut_Scene_Off[] = "Cut_Scene_Off";    // stunt intro over: start button
inline constexpr char Cut_Scene_Off2[] = "Cut_Scene_Off2";  // long stunt intro ends
inline constexpr char Cut_Scene_Off3[] = "Cut_Scene_Off3";  // short stunt intro ends
inline constexpr char phone[] = "phone";                    // the client rings
inline constexpr char thumb[] = "thumb";                    // controls and fuel gauge show
inline constexpr char pickPoint[] = "pickPoint";            // career pick-up zone appears
inline constexpr char pickPoint2[] = "pickPoint2";          // free-ride pick-up zone appears

// Taxi_Handler
inline constexpr char Fueloff[] = "Fueloff";        // the refuel panel hides
inline constexpr char WinDelay[] = "WinDelay";      // stunt finish: the level is completed
inline constexpr char bool_false[] = "bool_false";  // the coin magnet wears off

// refill_fuel and ServiceStop: open again after a visit
inline constexpr char again[] = "again";
// service_station and OIL_CHANGE: the service is done
inline constexpr char service[] = "service";

// CoinsCollection and Level_Coins
inline constexpr char Coin_Pl_call[] = "Coin_Pl_call";  // the coin collector finds the vehicle
inline constexpr char Coins_On[] = "Coins_On";          // the level's coins show

// startrun: the boarded passenger sits still
inline constexpr char IdleSit[] = "IdleSit";
// CameraRotateEffect: the camera stops turning
inline constexpr char StopIt[] = "StopIt";
// Zorvo_mainmenu: the gameplay scene loads
inline constexpr char ChalChalain[] = "ChalChalain";

}  // namespace zorvo::ops
