/*
 * Checks the named poses as plain functions of time, with no scene or state machine. evaluate_pose
 * fills a list of offsets per part, and the tests look parts up by name and compare angles and
 * shifts, including the left-right swap when mirroring.
 */
#include <gtest/gtest.h>

#include "platform/anim/pose.h"

namespace zr::anim {
namespace {

// Returns a pointer into the frame, or null if the pose does not move that part. It goes stale
// when the frame is filled again.
const PartOffset* part(const PoseFrame& f, std::string_view name) {
  for (const auto& p : f)
    if (p.part == name) return &p;
  return nullptr;
}

TEST(Pose, UnknownNameGivesNothing) {
  // Starts with one entry, so the check below shows that an unknown pose clears the frame instead
  // of leaving old offsets in it.
  PoseFrame f{{"Body", {}, {}}};
  EXPECT_FALSE(evaluate_pose("moonwalk", {}, f));
  EXPECT_TRUE(f.empty());
  EXPECT_FALSE(has_pose(""));
}

TEST(Pose, WalkSwingsLegsAgainstEachOther) {
  PoseFrame f;
  ASSERT_TRUE(evaluate_pose("walk", {0.25f, 0.25f, false}, f));
  const PartOffset* l = part(f, "LeftLeg");
  const PartOffset* r = part(f, "RightLeg");
  ASSERT_TRUE(l && r);
  EXPECT_LT(l->euler.x, -20);  // left leg forward at a quarter stride
  EXPECT_FLOAT_EQ(r->euler.x, -l->euler.x);
  // Half a stride later they have swapped.
  ASSERT_TRUE(evaluate_pose("walk", {0.75f, 0.75f, false}, f));
  // Looked up again because l points into the frame's earlier contents.
  EXPECT_GT(part(f, "LeftLeg")->euler.x, 20);
}

TEST(Pose, MirrorSwapsSides) {
  PoseFrame plain, mirrored;
  evaluate_pose("wave", {0.1f, 0.1f, false}, plain);
  evaluate_pose("wave", {0.1f, 0.1f, true}, mirrored);
  const PartOffset* right = part(plain, "RightArm");
  const PartOffset* left = part(mirrored, "LeftArm");
  ASSERT_TRUE(right && left);
  EXPECT_GT(right->euler.z, 120);  // raised
  // Mirroring changes the side and also the sign of the sideways angle; a copied angle would swing
  // the left arm the wrong way.
  EXPECT_FLOAT_EQ(left->euler.z, -right->euler.z);
  EXPECT_EQ(mirrored_part("LeftLeg"), "RightLeg");
  EXPECT_EQ(mirrored_part("Head"), "Head");
}

TEST(Pose, SitLowersBodyAndRaisesLegs) {
  PoseFrame f;
  evaluate_pose("sit", {}, f);
  EXPECT_LT(part(f, "Body")->translate.y, -0.2f);
  EXPECT_FLOAT_EQ(part(f, "LeftLeg")->euler.x, -90);
}

// Entering left shifts the body towards +x and entering right towards -x.
TEST(Pose, DoorEntriesStepToOppositeSides) {
  PoseFrame l, r;
  evaluate_pose("enter_left", {0.5f, 1.0f, false}, l);
  evaluate_pose("enter_right", {0.5f, 1.0f, false}, r);
  EXPECT_GT(part(l, "Body")->translate.x, 0.4f);
  EXPECT_LT(part(r, "Body")->translate.x, -0.4f);
}

TEST(Pose, RampAndCameraMovesFollowTime) {
  PoseFrame a, b;
  evaluate_pose("ramp_raise", {0, 0, false}, a);
  evaluate_pose("ramp_raise", {1, 1, false}, b);
  EXPECT_FLOAT_EQ(part(a, "Ramp")->euler.x, 0);
  EXPECT_FLOAT_EQ(part(b, "Ramp")->euler.x, -25);
  evaluate_pose("camera_pan", {0, 0, false}, a);
  // Just the second value differs between the two calls, so it is the one that drives the pan from
  // -20 to 20.
  evaluate_pose("camera_pan", {0, 1, false}, b);
  EXPECT_FLOAT_EQ(part(a, ".")->euler.y, -20);
  EXPECT_FLOAT_EQ(part(b, ".")->euler.y, 20);
}

}  // namespace
}  // namespace zr::anim
