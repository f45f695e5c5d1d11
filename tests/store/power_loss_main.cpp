// Runs many simulated power losses against the settings store and prints the figures.
// Usage: zr_power_loss [LOSSES] [SEED] [FOLDER]; exits 1 when a write was lost or a file damaged.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/store/power_loss.h"

int main(int argc, char** argv) {
  const long losses = argc > 1 ? std::atol(argv[1]) : 10000;
  const auto seed = static_cast<std::uint32_t>(argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1);
  const std::filesystem::path folder =
      argc > 3 ? std::filesystem::path(argv[3])
               : std::filesystem::temp_directory_path() / ("zr_power_loss-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  const auto f = zr::test::run_power_losses(folder, losses, seed);
  std::filesystem::remove_all(folder);
  std::printf("power losses simulated: %ld\nacknowledged writes checked: %ld\nlost: %ld\ndamaged stores: %ld\n"
              "unsynced writes dropped: %ld\n",
              f.losses, f.acknowledged, f.lost, f.damaged, f.dropped_writes);
  if (!f.first_problem.empty()) std::printf("first problem: %s\n", f.first_problem.c_str());
  return f.lost == 0 && f.damaged == 0 ? 0 : 1;
}
