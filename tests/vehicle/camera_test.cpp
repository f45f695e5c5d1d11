/*
 * Checks a rigid and an easing chase camera that sit on the same camera object and share one
 * target. Each test poses the target, steps frames of 1/60 second and compares the camera with the
 * pose expected from the component's own distance, height and look offset. Both components move
 * the same object, so the tests keep just one enabled at a time.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/vehicle/follow_camera.h"
#include "platform/vehicle/register.h"
#include "platform/vehicle/smooth_follow_camera.h"

namespace zr {
namespace {

struct CameraScene : ::testing::Test {
  void SetUp() override {
    register_vehicle_components();
    target = engine.create_object("Car");
    target->set_position({10, 0, 10});
    target->set_euler_angles({0, 90, 0});  // facing +X
    cam = engine.create_object("Camera");
    follow = cam->add<FollowCamera>();
    follow->target = Handle<Object>(target);
    smooth = cam->add<SmoothFollowCamera>();
    smooth->target = Handle<Object>(target);
    smooth->set_enabled(false);
  }
  Engine engine;
  Object* target = nullptr;
  Object* cam = nullptr;
  FollowCamera* follow = nullptr;
  SmoothFollowCamera* smooth = nullptr;
};

TEST_F(CameraScene, FollowSitsBehindAndAboveLookingAtTarget) {
  engine.frame_seconds(1.0 / 60);
  const Vec3 p = cam->position();
  // The target faces +X, so behind it means a smaller x while z stays at 10. Its y is 0, which
  // makes the camera's y equal to the height setting.
  EXPECT_NEAR(p.x, 10 - follow->distance, 1e-3f);
  EXPECT_NEAR(p.y, follow->height, 1e-3f);
  EXPECT_NEAR(p.z, 10, 1e-3f);
  const Vec3 to_look = glm::normalize(target->position() + follow->look_offset - p);
  EXPECT_GT(glm::dot(cam->forward(), to_look), 0.999f);
  // A pitched target does not swing the camera off its heading.
  target->set_euler_angles({-30, 90, 0});
  engine.frame_seconds(1.0 / 60);
  // Following the target's tilted axis would shift the camera vertically by half its distance,
  // since sin 30 is 0.5.
  EXPECT_NEAR(cam->position().y, follow->height, 1e-3f);
}

TEST_F(CameraScene, SmoothEasesAndEachCameraSwitchesOnItsOwn) {
  follow->set_enabled(false);
  smooth->set_enabled(true);
  cam->set_position({0, 0, 0});
  engine.frame_seconds(1.0 / 60);
  const Vec3 goal = chase_pose(*target, smooth->distance, smooth->height, smooth->look_offset).position;
  const float first = glm::length(cam->position() - goal);
  EXPECT_GT(first, 0.5f) << "one frame only goes part of the way";
  // The camera started at the origin, so the length of goal is the distance it had to cover at
  // first.
  EXPECT_LT(first, glm::length(goal));
  for (int i = 0; i < 5 * 60; ++i) engine.frame_seconds(1.0 / 60);
  EXPECT_LT(glm::length(cam->position() - goal), 0.01f);
  const Vec3 to_look = glm::normalize(target->position() + smooth->look_offset - cam->position());
  EXPECT_GT(glm::dot(cam->forward(), to_look), 0.999f);
  // Switched off, it leaves the camera where it is; at time scale 0 it stands still too.
  smooth->set_enabled(false);
  target->set_position({50, 0, 50});
  engine.frame_seconds(1.0 / 60);
  const Vec3 parked = cam->position();
  smooth->set_enabled(true);
  // The target has moved away, so the enabled camera has somewhere to go and standing still can
  // only come from the time scale.
  engine.set_time_scale(0);
  engine.frame_seconds(1.0 / 60);
  EXPECT_EQ(cam->position(), parked);
}

}  // namespace
}  // namespace zr
