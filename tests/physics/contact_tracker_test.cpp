/*
 * Feeds ContactTracker made-up touches and checks the enter, stay and exit events it derives from
 * them. Colliders are plain numbers here, so no physics world is needed. The sequence test goes
 * through run, which reports each step's touches, finishes the step and turns the events into
 * text. The other tests call the tracker directly to look at removal and contact data.
 */
#include "platform/physics/contact_tracker.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace zr {
namespace {

// Feeds a sequence of steps (each a list of touching pairs) and writes the events as text.
struct Touch {
  // The two may come in either order; the expected text has the smaller number first.
  uint32_t a, b;
  bool trigger;
};

// Writes T or C for trigger or collision, then the phase and the pair. A bar closes each step, so
// a step without events still shows up in the text.
std::string run(const std::vector<std::vector<Touch>>& steps) {
  ContactTracker t;
  std::string log;
  for (const auto& step : steps) {
    for (const auto& p : step) t.touch(p.a, p.b, p.trigger, {});
    std::vector<ContactEvent> ev;
    t.finish_step(ev);
    for (const auto& e : ev) {
      // Indexed by the numeric value of the phase, so the order must follow ContactPhase.
      static const char* names[] = {"enter", "stay", "exit"};
      log += std::string(e.pair.trigger ? "T" : "C") + names[static_cast<int>(e.phase)] + "(" +
             std::to_string(e.pair.a) + "," + std::to_string(e.pair.b) + ") ";
    }
    log += "| ";
  }
  return log;
}

TEST(ContactTracker, SequencesGiveEnterStayExitInFixedOrder) {
  struct Case {
    const char* name;
    std::vector<std::vector<Touch>> steps;
    std::string expected;
  };
  // Take the groups case: in its second step 2-3 is new and enters, 7-8 is touched again and
  // stays, and 5-6 is absent and exits. Only then come the collisions, with 4-5 entering and 1-9
  // exiting.
  const std::vector<Case> cases = {
      {"enter, two stays, exit", {{{1, 2, true}}, {{1, 2, true}}, {{2, 1, true}}, {}},
       "Tenter(1,2) | Tstay(1,2) | Tstay(1,2) | Texit(1,2) | "},
      {"collision has no stay", {{{3, 4, false}}, {{3, 4, false}}, {}}, "Center(3,4) | | Cexit(3,4) | "},
      {"repeats in one step merge", {{{1, 2, true}, {2, 1, true}, {1, 2, true}}, {}}, "Tenter(1,2) | Texit(1,2) | "},
      {"groups: trigger enter, stay, exit, then collision enter, exit",
       {{{5, 6, true}, {1, 9, false}, {7, 8, true}}, {{7, 8, true}, {2, 3, true}, {4, 5, false}}},
       "Tenter(5,6) Tenter(7,8) Center(1,9) | Tenter(2,3) Tstay(7,8) Texit(5,6) Center(4,5) Cexit(1,9) | "},
      {"report order does not matter", {{{9, 8, true}, {2, 1, true}}}, "Tenter(1,2) Tenter(8,9) | "},
      {"trigger and collision of the same colliders are separate", {{{1, 2, true}, {1, 2, false}}, {{1, 2, false}}},
       "Tenter(1,2) Center(1,2) | Texit(1,2) | "},
      {"self pair ignored", {{{4, 4, true}}}, "| "},
  };
  for (const auto& c : cases) EXPECT_EQ(run(c.steps), c.expected) << c.name;
}

TEST(ContactTracker, RemovalEndsPairsOnceAndNotAgain) {
  ContactTracker t;
  std::vector<ContactEvent> ev;
  t.touch(1, 2, true, {});
  t.touch(2, 3, false, {});
  t.touch(4, 5, true, {});
  t.finish_step(ev);
  ev.clear();
  // Collider 2 is part of two pairs, one trigger and one collision. Both exits must come from this
  // call itself, without waiting for finish_step, and the trigger comes first.
  t.remove(2, ev);
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_EQ(ev[0].phase, ContactPhase::Exit);
  EXPECT_EQ(ev[0].pair, (ContactPair{1, 2, true}));
  EXPECT_EQ(ev[1].pair, (ContactPair{2, 3, false}));
  EXPECT_FALSE(t.touching({1, 2, true}));
  EXPECT_TRUE(t.touching({4, 5, true}));
  // The next step must not report an exit for the removed pairs again.
  ev.clear();
  // Pair 4-5 has to be reported again, since a pair not touched during a step ends with an exit
  // instead of a stay.
  t.touch(4, 5, true, {});
  t.finish_step(ev);
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].phase, ContactPhase::Stay);
}

TEST(ContactTracker, NormalFollowsPairOrder) {
  ContactTracker t;
  std::vector<ContactEvent> ev;
  t.touch(7, 3, false, {glm::vec3(1, 2, 3), glm::vec3(0, 1, 0)});
  t.finish_step(ev);
  ASSERT_EQ(ev.size(), 1u);
  // Reported as (7,3) with the normal from 3 towards 7; stored as (3,7): from 7 towards 3.
  EXPECT_EQ(ev[0].contact.normal, glm::vec3(0, -1, 0));
  // Swapping the pair flips the normal only; the contact point stays as reported.
  EXPECT_EQ(ev[0].contact.point, glm::vec3(1, 2, 3));
}

}  // namespace
}  // namespace zr
