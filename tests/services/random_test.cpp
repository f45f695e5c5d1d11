/*
 * Pins Random's raw output first, then the spread of its integer and float draws, and last how
 * seeds and saved states replay a stream. Seeds and states are fixed, so a run repeats the same
 * draws and the statistical limits do not fail by chance. Range tests sort the two ends before
 * comparing, because some cases pass the larger one first.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <vector>

#include "platform/services/random.h"

namespace zr {
namespace {

TEST(Random, GeneratorMatchesTheReferenceStream) {
  // Published first outputs of xoshiro256** from state {1, 2, 3, 4}; a change here would
  // change every seeded stream in the game.
  Random r;
  // The first output depends on the second word alone: 2 * 5 = 10, rotated left by 7 is 1280,
  // times 9 is 11520. That word is 0 after one step, hence the 0 that follows.
  r.set_state({1, 2, 3, 4});
  EXPECT_EQ(r.next_u64(), 11520u);
  EXPECT_EQ(r.next_u64(), 0u);
  EXPECT_EQ(r.next_u64(), 1509978240u);
  EXPECT_EQ(r.next_u64(), 1215971899390074240u);
}

TEST(Random, RangeIntIncludesBothEnds) {
  struct Case {
    std::int32_t a, b;
  };
  const std::vector<Case> cases = {{0, 1},   {1, 6},   {-5, 5},  {-10, -3}, {7, 7},
                                   {-4, -4}, {0, 0},   {6, 1},   {INT32_MIN, INT32_MIN + 2},
                                   {INT32_MAX - 2, INT32_MAX}};
  Random r(99);
  for (const auto& c : cases) {
    const std::int32_t lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
    std::map<std::int32_t, int> seen;
    // The widest case has 11 values, -5 to 5, so 4000 draws leave practically no chance of missing
    // one.
    for (int i = 0; i < 4000; ++i) {
      const std::int32_t v = r.range_int(c.a, c.b);
      ASSERT_GE(v, lo) << c.a << ".." << c.b;
      ASSERT_LE(v, hi) << c.a << ".." << c.b;
      ++seen[v];
    }
    // Every value turns up, the two ends included.
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(static_cast<std::int64_t>(hi) - lo + 1)) << c.a << ".." << c.b;
  }
}

TEST(Random, RangeIntIsEvenAcrossTheRange) {
  // An end that comes up half as often (rounding a float draw) shows in this count.
  Random r(7);
  std::map<int, int> counts;
  const int draws = 60000;
  for (int i = 0; i < draws; ++i) ++counts[r.range_int(1, 6)];
  for (int face = 1; face <= 6; ++face) {
    // About 10000 per face, give or take 1000. Rounding a float between 1 and 6 would give each
    // end about 6000 and the inner faces about 12000.
    EXPECT_NEAR(counts[face], draws / 6, draws / 60) << face;
  }
}

TEST(Random, FullIntRangeStaysInRange) {
  Random r(3);
  bool negative = false, positive = false;
  for (int i = 0; i < 1000; ++i) {
    // The range holds 2^32 values, so a width kept in 32 bits would wrap to 0.
    const std::int32_t v = r.range_int(INT32_MIN, INT32_MAX);
    negative = negative || v < 0;
    positive = positive || v > 0;
  }
  EXPECT_TRUE(negative && positive);
}

TEST(Random, RangeFloatStaysWithinBothEnds) {
  struct Case {
    float a, b;
  };
  const std::vector<Case> cases = {{0.f, 1.f}, {-2.5f, 2.5f}, {3.f, 3.f}, {-10.f, -9.f}, {5.f, 1.f}, {0.f, 1e-6f}};
  Random r(11);
  for (const auto& c : cases) {
    const float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
    float min_seen = hi, max_seen = lo;
    for (int i = 0; i < 20000; ++i) {
      const float v = r.range_float(c.a, c.b);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
      min_seen = std::min(min_seen, v);
      max_seen = std::max(max_seen, v);
    }
    // Draws reach close to both ends.
    EXPECT_LE(min_seen - lo, (hi - lo) * 0.001f) << c.a << ".." << c.b;
    // The tolerance scales with the width: 0.005 for -2.5 to 2.5, and 0 for 3 to 3, where each
    // draw must equal 3 exactly.
    EXPECT_LE(hi - max_seen, (hi - lo) * 0.001f) << c.a << ".." << c.b;
  }
}

TEST(Random, Value01CoversTheUnitInterval) {
  Random r(5);
  float lo = 1, hi = 0;
  double sum = 0;
  const int draws = 100000;
  for (int i = 0; i < draws; ++i) {
    const float v = r.value01();
    ASSERT_GE(v, 0.f);
    ASSERT_LE(v, 1.f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    sum += v;
  }
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
  EXPECT_NEAR(sum / draws, 0.5, 0.01);
}

TEST(Random, SameSeedSameStream) {
  auto draw = [](Random& r) {
    std::vector<double> out;
    for (int i = 0; i < 200; ++i) {
      out.push_back(r.range_int(-100, 100));
      out.push_back(r.range_float(-1.f, 1.f));
      out.push_back(r.value01());
    }
    return out;
  };
  Random a(1234), b(1234), c(1235);
  const auto first = draw(a);
  EXPECT_EQ(first, draw(b));
  EXPECT_NE(first, draw(c));
  // Reseeding starts the stream over.
  a.seed(1234);
  EXPECT_EQ(draw(a), first);
}

TEST(Random, SavedStateResumesTheStream) {
  Random a(42);
  for (int i = 0; i < 10; ++i) a.next_u64();
  Random b;
  b.set_state(a.state());
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.next_u64(), b.next_u64());
  // An all-zero state would give zeros forever.
  Random z;
  z.set_state({0, 0, 0, 0});
  // One 0 is a legitimate output, as the reference stream shows, so the two draws are combined and
  // only a pair of zeros fails.
  EXPECT_NE(z.next_u64() | z.next_u64(), 0u);
}

}  // namespace
}  // namespace zr
