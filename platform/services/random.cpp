#include "platform/services/random.h"

#include <algorithm>

namespace zr {
namespace {

std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

std::uint64_t splitmix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

}  // namespace

void Random::seed(std::uint64_t seed) {
  std::uint64_t x = seed;
  for (auto& word : s_) word = splitmix64(x);
}

void Random::set_state(const State& state) {
  if (std::all_of(state.begin(), state.end(), [](std::uint64_t w) { return w == 0; })) {
    seed(0);
  } else {
    s_ = state;
  }
}

std::uint64_t Random::next_u64() {
  const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
  const std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 45);
  return result;
}

std::int32_t Random::range_int(std::int32_t a, std::int32_t b) {
  if (a > b) std::swap(a, b);
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a) + 1;  // <= 2^32
  // Rejects the few top values that would make low results more likely than high ones.
  const std::uint64_t threshold = (0 - span) % span;
  std::uint64_t r;
  do {
    r = next_u64();
  } while (r < threshold);
  return static_cast<std::int32_t>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(r % span));
}

float Random::value01() {
  // 24 bits over 2^24 - 1 steps: exact floats, 0 and 1 both reachable.
  return static_cast<float>(static_cast<double>(next_u64() >> 40) / 16777215.0);
}

float Random::range_float(float a, float b) {
  const double t = static_cast<double>(next_u64() >> 11) / 9007199254740991.0;  // [0, 1], 53 bits
  const double v = static_cast<double>(a) + (static_cast<double>(b) - a) * t;
  // Rounding to float can step just past an end.
  return std::clamp(static_cast<float>(v), std::min(a, b), std::max(a, b));
}

}  // namespace zr
