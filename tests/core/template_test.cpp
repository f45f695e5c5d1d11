/*
 * Checks how instantiate copies an object tree, from a template or from a live object: which
 * references move to the copy, which state carries over and which lifecycle calls run. Recorders
 * put those calls into the shared journal, so an empty journal shows that a template stayed
 * asleep.
 */
#include <gtest/gtest.h>

#include "tests/core/recorder.h"

namespace zr::test {
namespace {

class Templates : public ::testing::Test {
 protected:
  // The journal is one static list for the whole process, so entries from an earlier test would
  // break the exact comparisons below.
  void SetUp() override { journal().clear(); }
  Engine engine;
};

// A template tree: root (Recorder "root", target -> child, buddy -> child's Recorder),
// child (Recorder "child", target -> outside object).
TEST_F(Templates, CopyRemapsReferencesInsideAndKeepsOutside) {
  Object* outside = engine.create_object("outside");
  Object* tpl = engine.create_object("Car", nullptr, ObjectPlace::Template);
  Object* tchild = engine.create_object("Seat", tpl);
  auto* r = add_recorder(tpl, "root");
  auto* rc = add_recorder(tchild, "child");
  r->target = tchild;
  r->buddy = rc;
  r->count = 7;
  rc->target = outside;
  EXPECT_TRUE(journal().empty()) << "templates are never active";
  EXPECT_EQ(engine.find<Recorder>(), nullptr);

  Object* copy = engine.instantiate(*tpl, Vec3(1, 2, 3), euler_degrees(Vec3(0, 90, 0)));
  auto* cr = copy->get<Recorder>();
  ASSERT_NE(cr, nullptr);
  Object* cseat = copy->find("Seat");
  ASSERT_NE(cseat, nullptr);
  EXPECT_EQ(cr->count, 7);
  EXPECT_EQ(cr->target.get(), cseat) << "reference inside the template goes to the copy";
  EXPECT_EQ(cr->buddy.get(), cseat->get<Recorder>());
  EXPECT_EQ(cseat->get<Recorder>()->target.get(), outside) << "reference outside stays";
  EXPECT_EQ(r->target.get(), tchild) << "the template is untouched";
  EXPECT_NEAR(copy->position().x, 1, 1e-6);
  EXPECT_NEAR(copy->euler_angles().y, 90, 1e-3);
  // A new Recorder starts with the label "r", so "root" and "child" here also show that the fields
  // are copied before awake runs.
  EXPECT_EQ(journal(), (std::vector<std::string>{"root.awake", "root.enable", "child.awake", "child.enable"}))
      << "creation and enable run during the copy";
  journal().clear();
  engine.frame_seconds(1.0 / 60);
  EXPECT_EQ(journal().front(), "root.start");
}

TEST_F(Templates, InactiveTemplateGivesInactiveCopyAndCopiesAreIndependent) {
  Object* tpl = engine.create_object("Zone", nullptr, ObjectPlace::Template);
  tpl->set_tag("PickPoint");
  tpl->set_active(false);
  Object* a = engine.instantiate(*tpl, Vec3(0), Quat(1, 0, 0, 0));
  EXPECT_FALSE(a->active());
  a->set_active(true);
  // The source is now the live object a, not the template. It was switched on after copying, so b
  // takes the active state a has at this moment. The tag search then counts a and b but not the
  // template, giving 2.
  Object* b = engine.instantiate(*a, Vec3(5, 0, 0), Quat(1, 0, 0, 0));
  EXPECT_TRUE(b->active());
  EXPECT_EQ(engine.find_all_with_tag("PickPoint").size(), 2u);
  engine.destroy(a);
  engine.frame_seconds(1.0 / 60);
  EXPECT_EQ(engine.find_with_tag("PickPoint"), b);
}

TEST_F(Templates, DisabledComponentStaysDisabledInTheCopy) {
  Object* tpl = engine.create_object("T", nullptr, ObjectPlace::Template);
  auto* r = add_recorder(tpl, "t");
  r->set_enabled(false);
  Object* c = engine.instantiate(*tpl);
  EXPECT_FALSE(c->get<Recorder>()->enabled());
  // Awake runs even for a disabled component; the absent "t.enable" shows the copy was not enabled
  // first and switched off afterwards.
  EXPECT_EQ(journal(), (std::vector<std::string>{"t.awake"}));
}

}  // namespace
}  // namespace zr::test
