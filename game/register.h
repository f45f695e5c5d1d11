#pragma once
// The one registration of every component class the game's scenes use: the engine's and
// each game folder's. The game, the headless runs, the tests and the benchmarks all call it.
namespace zorvo {

void register_game_components();

}  // namespace zorvo
