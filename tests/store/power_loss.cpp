#include "tests/store/power_loss.h"

#include <map>
#include <random>
#include <set>
#include <vector>

#include "platform/store/settings_store.h"
#include "tests/store/test_vfs.h"

namespace zr::test {

namespace fs = std::filesystem;

PowerLossFigures run_power_losses(const fs::path& folder, long losses, std::uint32_t seed) {
  PowerLossFigures out;
  std::mt19937 rng(seed);
  fs::create_directories(folder);
  const fs::path file = folder / "settings.db";
  reset_test_vfs();
  std::map<std::string, std::int32_t> acked;                // last acknowledged value per key
  std::map<std::string, std::set<std::int32_t>> in_flight;  // written since, not acknowledged
  std::int32_t next_value = 1;
  bool damaged_seen = false;
  for (long round = 0; round < losses; ++round) {
    SettingsStore store([&](std::string_view line) {
      if (line.find("damaged") != std::string_view::npos) damaged_seen = true;
    });
    if (!store.open(file, kTestVfs) || store.read_only()) {
      ++out.damaged;
      if (out.first_problem.empty()) out.first_problem = "round " + std::to_string(round) + ": cannot open the file";
      reset_test_vfs();
      continue;
    }
    if (damaged_seen) {
      ++out.damaged;
      if (out.first_problem.empty()) out.first_problem = "round " + std::to_string(round) + ": the file was damaged";
      damaged_seen = false;
    }
    // Every acknowledged value is there (or a later write of it that got through).
    for (const auto& [key, value] : acked) {
      ++out.acknowledged;
      const std::int32_t got = store.read_int(key, -1);
      const auto& later = in_flight[key];
      if (got != value && later.find(got) == later.end()) {
        ++out.lost;
        if (out.first_problem.empty())
          out.first_problem = "round " + std::to_string(round) + ": " + key + " reads " + std::to_string(got) +
                              ", acknowledged " + std::to_string(value);
      }
    }
    // What the file holds now counts as acknowledged: it was read back.
    for (auto& [key, value] : acked) value = store.read_int(key, value);
    in_flight.clear();

    const bool batched = round % 2 == 1;
    store.defer_writes(batched);
    test_vfs().lose_power_after = test_vfs().operations + std::uniform_int_distribution<long>(0, 120)(rng);
    std::vector<std::pair<std::string, std::int32_t>> batch;
    for (int step = 0; step < 200 && !test_vfs().power_lost; ++step) {
      const std::string key = "key" + std::to_string(std::uniform_int_distribution<int>(0, 30)(rng));
      const std::int32_t value = next_value++;
      in_flight[key].insert(value);
      const bool ok = store.write_int(key, value);
      if (!batched) {
        if (ok) acked[key] = value, in_flight[key].clear();
        continue;
      }
      batch.emplace_back(key, value);
      if (batch.size() < 8) continue;
      if (store.flush())
        for (const auto& [k, v] : batch) acked[k] = v, in_flight[k].clear();
      batch.clear();
    }
    ++out.losses;
    test_vfs().power_lost = true;  // a round that ran out of writes loses power at its end
    store.close();                 // nothing more reaches the disk
    std::mt19937* keep = round % 4 < 2 ? nullptr : &rng;
    out.dropped_writes += lose_unsynced(keep);
    // Acknowledged values only ever moved forward: drop in-flight values older than them.
  }
  // One last check after the final loss.
  SettingsStore store;
  if (store.open(file, kTestVfs)) {
    for (const auto& [key, value] : acked) {
      ++out.acknowledged;
      const std::int32_t got = store.read_int(key, -1);
      if (got != value && in_flight[key].find(got) == in_flight[key].end()) ++out.lost;
    }
  }
  store.close();
  reset_test_vfs();
  return out;
}

}  // namespace zr::test
