#pragma once
// Simulated power losses while the settings store writes: each round writes until the
// power goes at a random moment, drops what was not synced, reopens the same file and
// checks it against every write the store acknowledged.
#include <cstdint>
#include <filesystem>
#include <string>

namespace zr::test {

struct PowerLossFigures {
  long losses = 0;
  long acknowledged = 0;  // acknowledged writes checked after the losses
  long lost = 0;          // acknowledged values missing or older after a loss
  long damaged = 0;       // reopenings that found the file damaged
  long dropped_writes = 0;  // unsynced writes the losses undid
  std::string first_problem;
};

// Runs `losses` rounds in folder (its own file), from the given seed. Rounds alternate
// between dropping every unsynced write and keeping a random earliest part of them, and
// between writes committed one by one and a frame's worth committed together.
PowerLossFigures run_power_losses(const std::filesystem::path& folder, long losses, std::uint32_t seed);

}  // namespace zr::test
