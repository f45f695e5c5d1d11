#pragma once
// Seeded random numbers that give the same stream for a seed on every platform and library
// version (replays and the demo depend on it): xoshiro256** seeded through splitmix64,
// with our own mapping to ranges rather than the standard distributions.
#include <array>
#include <cstdint>

namespace zr {

class Random {
 public:
  using State = std::array<std::uint64_t, 4>;

  Random() : Random(0) {}
  explicit Random(std::uint64_t seed) { this->seed(seed); }

  void seed(std::uint64_t seed);

  // An integer from a up to b, both included, every value equally likely. The ends may
  // come in either order.
  std::int32_t range_int(std::int32_t a, std::int32_t b);
  // A float between a and b, both included (either order).
  float range_float(float a, float b);
  // A float in [0, 1], both included.
  float value01();

  std::uint64_t next_u64();

  // For saving and resuming a stream exactly. An all-zero state (which would repeat zero
  // forever) is taken as seed(0).
  const State& state() const { return s_; }
  void set_state(const State& state);

 private:
  State s_{};
};

}  // namespace zr
