/*
 * Turns a finished run into stars, merges it with the stored best and formats both for display.
 * Times are stored and compared as whole hundredths, so float noise cannot make a new best.
 * Missing or non-finite bands fall back to defaults, and unusable stored values are clamped on
 * reading.
 */
#include "gameplay/level_results.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gameplay/SaveKeys.h"

namespace zorvo::results {

namespace {
float band(const std::vector<float>& v, size_t i, float fallback) {
  return i < v.size() && std::isfinite(v[i]) ? v[i] : fallback;
}
int32_t centis(float seconds) {
  // Written as a negated test so that NaN also gives 0, along with zero and negative times.
  if (!(seconds > 0)) return 0;
  const double c = std::round(static_cast<double>(seconds) * 100.0);
  return c > INT32_MAX ? INT32_MAX : static_cast<int32_t>(c);
}
}  // namespace

int32_t career_stars(float left, float total, const std::vector<float>& shares) {
  // With 20 of 100 seconds left the share is 0.2, under 0.30 but over 0.15, so the default bands
  // give two stars.
  const float share = total > 0 ? std::clamp(left / total, 0.0f, 1.0f) : 0.0f;
  if (share >= band(shares, 0, kDefaultShares[0])) return 3;
  if (share >= band(shares, 1, kDefaultShares[1])) return 2;
  return 1;
}

int32_t stunt_stars(float seconds, const std::vector<float>& par) {
  if (par.empty()) return 3;
  if (seconds <= band(par, 0, 0)) return 3;
  // With a single par time the second band equals the first, so a slower run drops straight from
  // three stars to one.
  if (seconds <= band(par, 1, band(par, 0, 0))) return 2;
  return 1;
}

std::optional<Best> best(int32_t mode, int32_t level) {
  const int32_t time = save::read(keys::BestTime(mode, level), -1);
  const int32_t stars = save::read(keys::BestStars(mode, level), 0);
  if (time < 0 && stars <= 0) return std::nullopt;
  // A hand-edited or damaged value reads as the nearest sensible one.
  return Best{static_cast<float>(std::max(time, 0)) / 100.0f, std::clamp(stars, 1, 3)};
}

// Time and stars are kept independently: a stored 40.00 with three stars and a run of 35.00 with
// two leave a best of 35.00 with three. An equal time is no new best.
Recorded record(const Completion& run) {
  Recorded out;
  const std::optional<Best> before = best(run.mode, run.level);
  const int32_t time = centis(run.seconds);
  const int32_t stars = std::clamp(run.stars, 1, 3);
  out.new_best = !before || time < centis(before->seconds);
  out.best.seconds = out.new_best ? static_cast<float>(time) / 100.0f : before->seconds;
  out.best.stars = std::max(stars, before ? before->stars : 0);
  if (out.new_best) save::write(keys::BestTime(run.mode, run.level), time);
  if (!before || out.best.stars > before->stars) save::write(keys::BestStars(run.mode, run.level), out.best.stars);
  return out;
}

std::string career_bands(const std::vector<float>& shares) {
  auto percent = [](float share) { return std::to_string(static_cast<int>(std::lround(share * 100))) + "%"; };
  return stars_text(3) + " " + percent(band(shares, 0, kDefaultShares[0])) + " of the time left   " + stars_text(2) +
         " " + percent(band(shares, 1, kDefaultShares[1]));
}

std::string stunt_bands(const std::vector<float>& par) {
  if (par.size() < 2) return "";
  return stars_text(3) + " within " + time_text(par[0]) + "   " + stars_text(2) + " within " + time_text(par[1]);
}

std::string time_text(float seconds) {
  const int32_t c = centis(seconds);
  char text[32];
  // 754.07 seconds is 75407 hundredths: 12 minutes, 754 % 60 = 34 seconds and 07, so "12:34.07".
  // Minutes run on past 59.
  std::snprintf(text, sizeof text, "%d:%02d.%02d", c / 6000, c / 100 % 60, c % 100);
  return text;
}

std::string stars_text(int32_t stars) {
  std::string out;
  for (int32_t i = 0; i < 3; ++i) out += i < stars ? "\u2605" : "\u2606";
  return out;
}

}  // namespace zorvo::results
