/*
 * Checks when a component's routines and delayed calls run, wait and end, by stepping an engine by
 * hand at 60 frames a second. Waiter's routines and its Ping write words to one trace, so a test
 * can compare both what ran and in which order. Nothing sleeps: time moves on when a test steps
 * the engine, and frame counts are picked to fall clearly before or after a due time, since sums
 * of 1/60 may round to either side of it.
 */
#include <gtest/gtest.h>

#include "tests/core/recorder.h"

namespace zr::test {
namespace {

constexpr double kFrame = 1.0 / 60;

// A component whose routines write to a trace.
struct Waiter : Component {
  ZR_COMPONENT(Waiter);
  std::vector<std::string> trace;
  int32_t called = 0;
  // invoke finds its target by this registered name, so Ping must stay listed here under the same
  // spelling the tests use.
  static void describe(ClassBuilder<Waiter>& c) { c.op("Ping", &Waiter::Ping); }
  void Ping() { ++called; trace.push_back("ping"); }
  Routine scaled(double s) {
    trace.push_back("begin");
    co_await wait_seconds(s);
    trace.push_back("after");
  }
  Routine real(double s) {
    co_await wait_real(s);
    trace.push_back("real");
  }
  Routine frames(int n) {
    for (int i = 0; i < n; ++i) {
      co_await next_frame();
      trace.push_back("frame");
    }
  }
  Routine child() {
    trace.push_back("child-in");
    co_await wait_seconds(0.1);
    trace.push_back("child-out");
  }
  Routine parent() {
    co_await child();
    trace.push_back("parent-after-child");
  }
  // The stop comes while this routine is itself running, so the code up to the next co_await still
  // executes. The zero wait gives it a place to end; "never" would show up only if that wait
  // resumed.
  Routine stops_self() {
    trace.push_back("x");
    stop_all_routines();
    co_await wait_seconds(0);
    trace.push_back("never");
  }
};

class Routines : public ::testing::Test {
 protected:
  Waiter* make() { return engine.create_object("w")->add<Waiter>(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame_seconds(kFrame);
  }
  Engine engine;
};

TEST_F(Routines, RunsAtOnceUpToFirstWait) {
  Waiter* w = make();
  w->start_routine(w->scaled(0.5));
  EXPECT_EQ(w->trace, (std::vector<std::string>{"begin"}));
  // 29 frames make 0.483 s, short of the 0.5 s wait; two more make 0.517 s, past it.
  frames(29);
  EXPECT_EQ(w->trace.size(), 1u);
  frames(2);
  EXPECT_EQ(w->trace, (std::vector<std::string>{"begin", "after"}));
  EXPECT_EQ(w->running_routines(), 0u);
}

TEST_F(Routines, ZeroSecondWaitResumesOnALaterFrameNotAtOnce) {
  Waiter* w = make();
  engine.frame_seconds(kFrame);
  w->start_routine(w->scaled(0));
  EXPECT_EQ(w->trace.size(), 1u);
  engine.frame_seconds(kFrame);
  EXPECT_EQ(w->trace.back(), "after");
}

TEST_F(Routines, ScaledWaitsFreezeAtTimeScaleZeroRealWaitsDoNot) {
  Waiter* w = make();
  w->start_routine(w->scaled(0.1));
  w->start_routine(w->real(3.3));
  engine.set_time_scale(0);
  frames(60 * 4);
  EXPECT_EQ(w->trace, (std::vector<std::string>{"begin", "real"}));
  engine.set_time_scale(1);
  // Seven frames at full scale add 0.117 s, enough for the 0.1 s wait, which gained nothing from
  // the 4 s spent at scale 0.
  frames(7);
  EXPECT_EQ(w->trace.back(), "after");
}

TEST_F(Routines, RealWaitEndsOnTheFrameRealTimePassesIt) {
  Waiter* w = make();
  w->start_routine(w->real(3.3));
  engine.set_time_scale(0);
  frames(197);  // 3.283 s
  EXPECT_TRUE(w->trace.empty());
  frames(2);  // 3.316 s
  EXPECT_EQ(w->trace, (std::vector<std::string>{"real"}));
}

TEST_F(Routines, NextFrameWaitsOneFrameEach) {
  Waiter* w = make();
  w->start_routine(w->frames(3));
  EXPECT_TRUE(w->trace.empty());
  frames(1);
  EXPECT_EQ(w->trace.size(), 1u);
  frames(2);
  EXPECT_EQ(w->trace.size(), 3u);
}

TEST_F(Routines, NestedRoutineRunsToItsEndBeforeTheParentGoesOn) {
  Waiter* w = make();
  w->start_routine(w->parent());
  EXPECT_EQ(w->trace, (std::vector<std::string>{"child-in"}));
  // Eight frames are 0.133 s, past the child's 0.1 s wait. The parent has no wait of its own, so
  // it goes on within the same stretch.
  frames(8);
  EXPECT_EQ(w->trace, (std::vector<std::string>{"child-in", "child-out", "parent-after-child"}));
}

TEST_F(Routines, StopAllStopsOnlyThatComponentsRoutinesAndLeavesDelayedCalls) {
  Waiter* a = make();
  Waiter* b = make();
  a->start_routine(a->scaled(0.1));
  b->start_routine(b->scaled(0.1));
  a->invoke("Ping", 0.05f);
  a->stop_all_routines();
  // Ten frames are 0.167 s, past both the 0.05 s call and the 0.1 s waits, so a missing "after" in
  // a's trace means stopped, not late.
  frames(10);
  EXPECT_EQ(a->trace, (std::vector<std::string>{"begin", "ping"}));
  EXPECT_EQ(b->trace, (std::vector<std::string>{"begin", "after"}));
}

TEST_F(Routines, RoutineStoppingItselfEndsAtItsNextWait) {
  Waiter* w = make();
  w->start_routine(w->stops_self());
  frames(3);
  EXPECT_EQ(w->trace, (std::vector<std::string>{"x"}));
  EXPECT_EQ(w->running_routines(), 0u);
}

TEST_F(Routines, DeactivationEndsRoutinesButDelayedCallsStillRun) {
  Waiter* w = make();
  w->start_routine(w->scaled(0.1));
  w->invoke("Ping", 0.1f);
  w->object().set_active(false);
  frames(10);
  EXPECT_EQ(w->trace, (std::vector<std::string>{"begin", "ping"}));
  w->object().set_active(true);
  frames(10);
  EXPECT_EQ(w->trace.size(), 2u) << "a stopped routine never resumes";
}

TEST_F(Routines, DestructionEndsRoutinesAndDelayedCalls) {
  Waiter* w = make();
  w->start_routine(w->scaled(0.1));
  w->invoke("Ping", 0.1f);
  // From here w may dangle, so the check below asks the engine and not the component.
  engine.destroy(&w->object());
  frames(10);  // must not touch freed memory (checked under the sanitizers)
  EXPECT_EQ(engine.pending_invokes(), 0u);
}

TEST_F(Routines, DelayedCallsAreCancellableAndFreezeAtScaleZero) {
  Waiter* w = make();
  w->invoke("Ping", 0.0f);
  EXPECT_TRUE(w->is_invoking("Ping"));
  EXPECT_EQ(w->called, 0) << "a zero delay runs on a later frame";
  frames(1);
  EXPECT_EQ(w->called, 1);
  w->invoke("Ping", 0.5f);
  engine.set_time_scale(0);
  // 100 frames are 1.67 s of real time, over three times the 0.5 s delay, yet none of it counts at
  // scale 0.
  frames(100);
  EXPECT_EQ(w->called, 1);
  w->cancel_invoke("Ping");
  engine.set_time_scale(1);
  frames(60);
  EXPECT_EQ(w->called, 1);
  EXPECT_FALSE(w->is_invoking("Ping"));
}

TEST_F(Routines, RepeatingDelayedCall) {
  Waiter* w = make();
  w->invoke_repeating("Ping", 0.1f, 0.5f);
  // The third call would come at 1.1 s. The 60 frames after the cancel run to 2 s, so a surviving
  // repeat would raise the count.
  frames(60);  // 1 s: at 0.1, 0.6
  EXPECT_EQ(w->called, 2);
  w->cancel_invoke();
  frames(60);
  EXPECT_EQ(w->called, 2);
}

TEST_F(Routines, UnknownOperationIsLoggedNotCalled) {
  Waiter* w = make();
  w->invoke("Nope", 0);
  frames(2);
  EXPECT_EQ(w->called, 0);
  EXPECT_EQ(engine.pending_invokes(), 0u);
}

TEST_F(Routines, SceneUnloadEndsRoutinesAndDelayedCallsOfDiscardedObjects) {
  Waiter* gone = make();
  Waiter* kept = make();
  kept->object().keep_on_load();
  gone->invoke("Ping", 0.25f);
  kept->invoke("Ping", 0.25f);
  kept->start_routine(kept->scaled(0.25));
  engine.unload_scene();
  frames(20);
  // Ping and the wait both come due at 0.25 s, so this also pins the delayed call ahead of the
  // routine's resume.
  EXPECT_EQ(kept->trace, (std::vector<std::string>{"begin", "ping", "after"}));
  EXPECT_EQ(engine.roots().size(), 1u);
}

}  // namespace
}  // namespace zr::test
