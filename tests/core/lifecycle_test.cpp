/*
 * Runs an engine frame by frame and compares the calls its components get with an exact expected
 * order. Recorders write lines such as a.awake to a journal that outlives the single test, so it
 * is emptied before each one. Waking and enabling happen at once on activation, while start, the
 * updates and an ordinary destroy wait for a frame.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/core/recorder.h"

namespace zr::test {
namespace {

constexpr double kFrame = 1.0 / 60;

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    journal().clear();
    Recorder::record_fixed = false;
  }
  // Hands over the lines since the last call and leaves the journal empty; a bare take() throws
  // them away.
  std::vector<std::string> take() { return std::exchange(journal(), {}); }
  Engine engine;
};

TEST_F(Lifecycle, FirstFrameRunsStartThenUpdateOnce) {
  Object* o = engine.create_object("a");
  o->set_active(false);
  add_recorder(o, "a");
  Recorder::record_fixed = true;
  EXPECT_TRUE(take().empty()) << "an inactive object gets no calls";
  o->set_active(true);
  EXPECT_EQ(take(), (std::vector<std::string>{"a.awake", "a.enable"}));
  // Exactly one fixed step long, hence the single a.fixed; a first frame of 1/60 s would be too
  // short for one.
  engine.frame_seconds(0.02);
  EXPECT_EQ(take(), (std::vector<std::string>{"a.start", "a.fixed", "a.update", "a.late"}));
}

TEST_F(Lifecycle, ActivatingASubtreeGoesParentFirstAndDeactivationStopsCalls) {
  Object* p = engine.create_object("p");
  p->set_active(false);
  Object* c = engine.create_object("c", p);
  add_recorder(p, "p");
  add_recorder(c, "c");
  p->set_active(true);
  // The parent gets both calls before the child gets any, whereas a frame goes phase by phase:
  // both starts, both updates, then both late calls.
  EXPECT_EQ(take(), (std::vector<std::string>{"p.awake", "p.enable", "c.awake", "c.enable"}));
  p->set_active(false);
  EXPECT_EQ(take(), (std::vector<std::string>{"p.disable", "c.disable"}));
  engine.frame_seconds(kFrame);
  EXPECT_TRUE(take().empty());
  p->set_active(true);  // awake only once; start still pending
  engine.frame_seconds(kFrame);
  EXPECT_EQ(take(), (std::vector<std::string>{"p.enable", "c.enable", "p.start", "c.start", "p.update", "c.update",
                                              "p.late", "c.late"}));
}

TEST_F(Lifecycle, ChildOfInactiveParentStaysQuietWhenItselfActivated) {
  Object* p = engine.create_object("p");
  p->set_active(false);
  Object* c = engine.create_object("c", p);
  add_recorder(c, "c");
  c->set_active(true);
  engine.frame_seconds(kFrame);
  EXPECT_TRUE(take().empty());
  // active() takes the parent into account: the child's own switch is on, but that is not enough
  // while p is off.
  EXPECT_FALSE(c->active());
}

TEST_F(Lifecycle, DisabledComponentGetsNoUpdatesButObjectStaysActive) {
  Object* o = engine.create_object("o");
  auto* r = add_recorder(o, "r");
  engine.frame_seconds(kFrame);
  take();
  r->set_enabled(false);
  engine.frame_seconds(kFrame);
  EXPECT_EQ(take(), (std::vector<std::string>{"r.disable"}));
  r->set_enabled(true);
  engine.frame_seconds(kFrame);
  // No second r.start: the first frame used it up, and enabling again does not bring it back.
  EXPECT_EQ(take(), (std::vector<std::string>{"r.enable", "r.update", "r.late"}));
}

TEST_F(Lifecycle, DestroyHappensAtEndOfFrameWithDisableThenDestroy) {
  Object* o = engine.create_object("o");
  Object* child = engine.create_object("child", o);
  add_recorder(o, "o");
  add_recorder(child, "k");
  engine.frame_seconds(kFrame);
  take();
  Handle<Object> h(o);
  Handle<Object> hc(child);
  engine.destroy(o);
  EXPECT_TRUE(h) << "still there until the end of the frame";
  engine.frame_seconds(kFrame);
  // Both objects still get their whole last frame. Disabling then goes parent first but destroying
  // goes child first, so the parent's destroy call is the last of all.
  EXPECT_EQ(take(), (std::vector<std::string>{"o.update", "k.update", "o.late", "k.late", "o.disable", "k.disable",
                                              "k.destroy", "o.destroy"}));
  EXPECT_FALSE(h);
  EXPECT_FALSE(hc);
}

TEST_F(Lifecycle, DelayedDestroyUsesScaledTime) {
  Object* o = engine.create_object("o");
  Handle<Object> h(o);
  engine.destroy(o, 1.0f);
  engine.set_time_scale(0);
  for (int i = 0; i < 120; ++i) engine.frame_seconds(kFrame);
  EXPECT_TRUE(h);
  engine.set_time_scale(1);
  // The 120 frozen frames counted for nothing, and 59 more make about 0.983 s, short of the delay.
  // Sixty frames meet one second only up to rounding, so two are run before the object must be
  // gone.
  for (int i = 0; i < 59; ++i) engine.frame_seconds(kFrame);
  EXPECT_TRUE(h);
  engine.frame_seconds(kFrame);
  engine.frame_seconds(kFrame);
  EXPECT_FALSE(h);
}

TEST_F(Lifecycle, FindByTagAndTypeSeeOnlyActiveObjects) {
  Object* a = engine.create_object("a");
  Object* b = engine.create_object("b");
  a->set_tag("Player");
  b->set_tag("Player");
  add_recorder(b, "rb");
  EXPECT_EQ(engine.find_with_tag("Player"), a);
  a->set_active(false);
  EXPECT_EQ(engine.find_with_tag("Player"), b);
  EXPECT_EQ(engine.find<Recorder>(), b->get<Recorder>());
  b->set_active(false);
  EXPECT_EQ(engine.find_with_tag("Player"), nullptr);
  EXPECT_EQ(engine.find<Recorder>(), nullptr);
  // Retagged while inactive, so on its return it must be found under the new tag and no longer
  // under the old one.
  b->set_tag("Other");
  b->set_active(true);
  EXPECT_EQ(engine.find_with_tag("Player"), nullptr);
  EXPECT_EQ(engine.find_with_tag("Other"), b);
}

struct Spawner : Component {
  ZR_COMPONENT(Spawner);
  // Without this flag each later frame would add another recorder and its lines to the journal.
  bool done = false;
  void update() override {
    if (done) return;
    done = true;
    add_recorder(object().engine().create_object("late"), "late");
  }
};

TEST_F(Lifecycle, ComponentsStartedDuringUpdateStartBeforeTheirFirstUpdate) {
  engine.create_object("s")->add<Spawner>();
  engine.frame_seconds(kFrame);
  EXPECT_EQ(take(), (std::vector<std::string>{"late.awake", "late.enable"}))
      << "no per-frame or after-frame call before start";
  engine.frame_seconds(kFrame);
  EXPECT_EQ(take(), (std::vector<std::string>{"late.start", "late.update", "late.late"}));
}

TEST_F(Lifecycle, EventListsCallOperationsInOrder) {
  Object* o = engine.create_object("o");
  auto* r = add_recorder(o, "r");
  const ClassInfo& cls = Registry::of<Recorder>();
  EventList list;
  // Each entry names a target object and the class whose operation to call, so the first two reach
  // the Recorder on o and the third the object itself. Add with 5 and Bump without an argument
  // bring the count to 6.
  list.add({o, &cls, cls.op("Add"), int32_t{5}});
  list.add({o, &cls, cls.op("Bump"), {}});
  list.add({o, &Registry::global().object_class(), Registry::global().object_class().op("SetActive"), false});
  list.fire();
  EXPECT_EQ(r->count, 6);
  EXPECT_FALSE(o->active_self());
}

}  // namespace
}  // namespace zr::test

namespace zr::test {
namespace {

// Disables the next recorder during its own update; that one must not update this frame.
struct Disabler : Component {
  ZR_COMPONENT(Disabler);
  Handle<Recorder> victim;
  void update() override {
    if (auto* v = victim.get()) v->set_enabled(false);
  }
};

TEST(LifecycleLists, ComponentDisabledMidLoopIsSkippedAndListsStayConsistent) {
  journal().clear();
  Engine engine;
  std::vector<Recorder*> many;
  for (int i = 0; i < 200; ++i) many.push_back(add_recorder(engine.create_object("m"), "m"));
  // Added before the victim's recorder, because the test needs the Disabler to update first.
  auto* d = engine.create_object("d")->add<Disabler>();
  auto* victim = add_recorder(engine.create_object("v"), "v");
  d->victim = victim;
  engine.frame_seconds(1.0 / 60);
  // These only go at the end of the next frame, so they still update in it; the journal is cleared
  // afterwards to leave just the last frame's lines to count.
  for (auto* r : many) engine.destroy(&r->object());  // many holes at once
  engine.frame_seconds(1.0 / 60);
  journal().clear();
  victim->set_enabled(true);  // Disabler turns it off again before its update
  engine.frame_seconds(1.0 / 60);
  const auto& j = journal();
  EXPECT_EQ(std::count(j.begin(), j.end(), "v.update"), 0);
  EXPECT_EQ(std::count(j.begin(), j.end(), "m.update"), 0);
}

}  // namespace
}  // namespace zr::test
