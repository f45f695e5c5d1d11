// The counter, the delay, the relay and the start-up trigger.
#include "tests/traffic/event_kit_fixture.h"
#include "traffic/OnCall.h"
#include "traffic/OnCount.h"
#include "traffic/OnWait.h"

namespace zorvo::test {
namespace {

constexpr int kMin = 1, kMax = 2;

// hit(n) yields the event entry that makes Tally count under n, so the two bounds can be told
// apart by kMin and kMax.
std::string counter_scene(int lo, int hi) {
  return R"({"objects": [{"name": "Tally", "components": [{"type": "Tally"}]},
    {"name": "Count", "components": [{"type": "OnCount", "fields": {"valueMin": )" +
         std::to_string(lo) + R"(, "valueMax": )" + std::to_string(hi) + R"(, "eventMin": [)" + hit(kMin) +
         R"(], "eventMax": [)" + hit(kMax) + "]}}]}]}";
}

struct CountCase {
  const char* name;
  int lo, hi;
  std::vector<int> adds;
  int mins, maxes;  // events fired by the adds, after the one at creation
  int current;
};

class Counter : public EventKitTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(Counter, FiresOnlyWhenLandingOnABound) {
  const CountCase& c = GetParam();
  load(counter_scene(c.lo, c.hi));
  auto* count = obj("Count")->get<OnCount>();
  // A counter that starts on its minimum, as with bounds 0 and 3, fires once when created; only
  // what the adds cause after that is compared.
  const int mins_at_creation = hits(kMin), maxes_at_creation = hits(kMax);
  for (int v : c.adds) count->Add(v);
  EXPECT_EQ(hits(kMin) - mins_at_creation, c.mins);
  EXPECT_EQ(hits(kMax) - maxes_at_creation, c.maxes);
  EXPECT_EQ(count->valueCurrent, c.current);
}

// The direction of an add decides which bound is looked at: going up only the maximum, going down
// only the minimum. With bounds 0 and 3, adding 4, -1, -1 gives 4, 3, 2, and the 3 reached from
// above fires nothing. Adding 0 tests the value where it stands, the minimum first: with both
// bounds at 2, adding 2 fires the maximum and the 0 then fires the minimum.
INSTANTIATE_TEST_SUITE_P(
    Table, Counter,
    ::testing::Values(CountCase{"up_to_three_fires_max_once", 0, 3, {1, 1, 1}, 0, 1, 3},
                      CountCase{"minus_three_back_to_min", 0, 3, {1, 1, 1, -3}, 1, 1, 0},
                      CountCase{"two_to_four_jumps_over_max", 0, 3, {1, 1, 2}, 0, 0, 4},
                      CountCase{"past_max_and_back_down_fires_nothing", 0, 3, {4, -1, -1}, 0, 0, 2},
                      CountCase{"zero_on_max_fires_max", 0, 3, {3, 0}, 0, 2, 3},
                      CountCase{"zero_with_min_equal_max_fires_min_only", 2, 2, {2, 0}, 1, 1, 2},
                      CountCase{"below_min_fires_nothing", 0, 3, {-1, -1}, 0, 0, -2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventKitTest, CounterWithDefaultsFiresMinWhenCreated) {
  load(counter_scene(0, 1));
  EXPECT_EQ(hits(kMin), 1);
  EXPECT_EQ(hits(kMax), 0);
  // Each load brings a new Tally, so the hits start from 0 again.
  load(counter_scene(0, 0));
  EXPECT_EQ(hits(kMin), 1) << "min equal to max: only the minimum fires";
  EXPECT_EQ(hits(kMax), 0);
}

std::string wait_scene(bool unscaled, bool single) {
  return std::string(R"({"objects": [{"name": "Tally", "components": [{"type": "Tally"}]},
    {"name": "Wait", "components": [{"type": "OnWait", "fields": {"isUnscaled": )") +
         (unscaled ? "true" : "false") + R"(, "isSingle": )" + (single ? "true" : "false") +
         R"(, "eventUnity": [)" + hit(1) + "]}}]}]}";
}

TEST_F(EventKitTest, WaitOfZeroFiresOnTheNextFrame) {
  load(wait_scene(false, false));
  frames(1);
  obj("Wait")->get<OnWait>()->Call(0);
  EXPECT_EQ(hits(1), 0) << "never at once";
  EXPECT_TRUE(obj("Wait")->get<OnWait>()->isWait);
  frames(1);
  EXPECT_EQ(hits(1), 1);
  EXPECT_FALSE(obj("Wait")->get<OnWait>()->isWait);
}

// Seconds of real frames at a time scale, and whether the 1 s wait has fired by then.
struct WaitCase {
  const char* name;
  bool unscaled;
  float scale;
  int frames;
  bool fired;
};

class Delay : public EventKitTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(Delay, RunsInRealOrScaledTime) {
  const WaitCase& c = GetParam();
  load(wait_scene(c.unscaled, false));
  engine.set_time_scale(c.scale);
  obj("Wait")->get<OnWait>()->Call(1);
  frames(c.frames);
  EXPECT_EQ(hits(1), c.fired ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Delay,
    ::testing::Values(WaitCase{"real_at_scale_zero", true, 0, 51, true},
                      WaitCase{"scaled_at_scale_zero", false, 0, 200, false},
                      WaitCase{"scaled_at_double_speed_early", false, 2, 24, false},
                      WaitCase{"scaled_at_double_speed", false, 2, 26, true},
                      WaitCase{"real_at_double_speed_early", true, 2, 48, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventKitTest, WaitOnAnInactiveObjectDoesNothing) {
  load(wait_scene(true, false));
  obj("Wait")->set_active(false);
  // The call is dropped, not put off: making the object active again does not start it, even after
  // 3 s for a wait of 2.
  obj("Wait")->get<OnWait>()->Call(2);
  obj("Wait")->set_active(true);
  frames(150);
  EXPECT_EQ(hits(1), 0);
}

TEST_F(EventKitTest, EachCallWaitsOnItsOwnUnlessSingle) {
  load(wait_scene(true, false));
  auto* wait = obj("Wait")->get<OnWait>();
  wait->Call(1);
  frames(25);
  wait->Call(1);
  // The waits end at 1 s and 1.5 s, and 85 frames are 1.7 s, so both have fired.
  frames(60);
  EXPECT_EQ(hits(1), 2);

  load(wait_scene(true, true));
  wait = obj("Wait")->get<OnWait>();
  wait->Call(1);
  frames(25);
  // Had this shorter call been taken, it would have fired at 0.6 s, well before the first at 1 s,
  // and the tally would be 2.
  wait->Call(0.1f);
  frames(60);
  EXPECT_EQ(hits(1), 1) << "the second call was ignored";
}

TEST_F(EventKitTest, SingleWaitDeactivatedMidWaitIgnoresCallsUntilCancelled) {
  load(wait_scene(true, true));
  auto* wait = obj("Wait")->get<OnWait>();
  wait->Call(1);
  frames(10);
  obj("Wait")->set_active(false);
  obj("Wait")->set_active(true);
  frames(60);
  EXPECT_EQ(hits(1), 0) << "the pending wait ended with the deactivation";
  // Deactivation ends the wait but leaves isWait set. For a single wait that flag turns new calls
  // away, so CallCancel() is needed before it can be used again.
  EXPECT_TRUE(wait->isWait);
  wait->Call(0.5f);
  frames(60);
  EXPECT_EQ(hits(1), 0) << "still counts as pending";
  wait->CallCancel();
  EXPECT_FALSE(wait->isWait);
  wait->Call(0.5f);
  frames(30);
  EXPECT_EQ(hits(1), 1);
}

TEST_F(EventKitTest, CancelDropsEveryPendingWait) {
  load(wait_scene(false, false));
  auto* wait = obj("Wait")->get<OnWait>();
  wait->Call(0.5f);
  wait->Call(1);
  frames(10);
  // Cancelling 0.2 s in leaves neither the 0.5 s nor the 1 s wait pending; the 100 frames run past
  // both.
  wait->CallCancel();
  frames(100);
  EXPECT_EQ(hits(1), 0);
}

TEST_F(EventKitTest, RelayAndStartUpTriggerFireTheirLists) {
  load(R"({"objects": [{"name": "Tally", "components": [{"type": "Tally"}]},
    {"name": "Relay", "components": [{"type": "OnCall", "fields": {"eventUnity": [)" + hit(1) + "," + hit(2) + R"(]}}]},
    {"name": "Late", "active": false, "components": [{"type": "OnAwake_", "fields": {"eventUnity": [)" + hit(3) + R"(]}}]},
    {"name": "Early", "components": [{"type": "OnAwake_", "fields": {"eventUnity": [)" + hit(4) + R"(]}}]}]})");
  EXPECT_EQ(hits(4), 1) << "fires as its object is created";
  EXPECT_EQ(hits(3), 0);
  // No frame runs between the call and the checks, so the relay fires its whole list within
  // Call().
  obj("Relay")->get<OnCall>()->Call();
  EXPECT_EQ(hits(1), 1);
  EXPECT_EQ(hits(2), 1);
  obj("Late")->set_active(true);
  obj("Late")->set_active(false);
  obj("Late")->set_active(true);
  EXPECT_EQ(hits(3), 1) << "once, on the first activation";
}

}  // namespace
}  // namespace zorvo::test
