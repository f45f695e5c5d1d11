#pragma once
// What a completed level earned beyond its coins: one to three stars, and the level's best
// time and best stars kept in the settings store. A career level's stars come from the share
// of its time left at the finish, a stunt level's from its finish time against par; the
// bands are in each level's own data. The game's modes call record() when a level is
// completed; the panels show what it returns.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorvo::results {

// Bands for a level without its own: three stars with 30% of the time left, two with 15%.
inline constexpr float kDefaultShares[2] = {0.30f, 0.15f};

// Stars for a career finish with left of total seconds on the clock; shares as in
// LevelHandler::StarShares (three-star share, two-star share).
int32_t career_stars(float left, float total, const std::vector<float>& shares);
// Stars for a stunt finish after seconds of driving; par as in stuntmode::ParTimes. A level
// with no par times gives three stars for finishing.
int32_t stunt_stars(float seconds, const std::vector<float>& par);

struct Best {
  float seconds = 0;  // to the hundredth
  int32_t stars = 0;
};
// The level's best so far; nothing until it was completed once.
std::optional<Best> best(int32_t mode, int32_t level);

struct Completion {
  int32_t mode = 0;
  int32_t level = 0;
  float seconds = 0;  // the run's time: the level timer used, or the stunt's driving time
  int32_t stars = 1;
};
struct Recorded {
  Best best;             // the best including this run
  bool new_best = false;  // this run's time beat the one before (or there was none)
};
// Keeps the run's time and stars where they beat the stored ones.
Recorded record(const Completion& run);

// The start screen's line for a level's bands: "★★★ 30% of the time left   ★★ 15%" for a
// career level, "★★★ within 0:30.00   ★★ within 0:45.00" for a course ("" without par).
std::string career_bands(const std::vector<float>& shares);
std::string stunt_bands(const std::vector<float>& par);

// "1:05.30" (minutes, seconds and hundredths); "0:00.00" for nothing.
std::string time_text(float seconds);
// "★★☆": filled stars, then empty ones, three in all.
std::string stars_text(int32_t stars);

}  // namespace zorvo::results
