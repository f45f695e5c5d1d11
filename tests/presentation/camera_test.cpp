// The orbit, pointer-look, drift and attach cameras.
#include <cmath>
#include <memory>

#include "presentation/CameraAnimation.h"
#include "presentation/CameraRotateEffect.h"
#include "presentation/camerarotation.h"
#include "presentation/camorbit.h"
#include "platform/input/input_system.h"
#include "tests/presentation/presentation_fixture.h"

namespace zorvo::test {
namespace {

// Heading about the vertical in degrees, measured from +z towards +x: (1, 0, 0) gives 90 and (0,
// 0, -1) gives 180. Height is ignored.
float flat_angle(zr::Vec3 v) { return glm::degrees(std::atan2(v.x, v.z)); }
// An angle in -180..180.
float wrapped(float degrees) { return std::remainder(degrees, 360.0f); }

TEST_F(PresentationTest, OrbitKeepsItsOldCentre) {
  zr::Object* centre = make("Statue", zr::Vec3(10, 0, 10));
  zr::Object* cam = make("Camera", zr::Vec3(10, 6, -10));
  auto* orbit = cam->add<camorbit>();
  orbit->target = centre;
  engine.frame_seconds(kFrame);
  // The first frame copies the target's position into point; from then on the orbit uses the copy.
  EXPECT_EQ(orbit->point, zr::Vec3(10, 0, 10));
  const zr::Vec3 start_offset = cam->position() - orbit->point;

  centre->set_position(zr::Vec3(-50, 0, 30));  // moved after start: ignored
  run(2);
  const zr::Vec3 offset = cam->position() - zr::Vec3(10, 0, 10);
  // The camera began 20 behind the centre on z and 6 above it, so the flat radius is 20 and the
  // height must stay 6.
  EXPECT_NEAR(glm::length(zr::Vec2(offset.x, offset.z)), 20, 1e-3f) << "same radius round the old point";
  EXPECT_NEAR(offset.y, 6, 1e-4f);
  // 20 x 0.9 = 18 degrees a second about the vertical (the first frame turned already).
  const float turned = flat_angle(offset) - flat_angle(start_offset);
  // Headings jump by 360 at the 180 degree seam, close to where this orbit starts. The remainder
  // takes that out: a raw difference of -324 reads as 36, the turn expected after 2 s.
  EXPECT_NEAR(std::remainder(turned, 360.0f), 18 * 2, 0.05f);
  EXPECT_LT(facing_error(*cam, zr::Vec3(10, 0, 10)), 0.01f) << "still faces the centre";
}

TEST_F(PresentationTest, OrbitStandsStillAtTimeScaleZero) {
  zr::Object* cam = make("Camera", zr::Vec3(0, 3, -8));
  auto* orbit = cam->add<camorbit>();
  orbit->target = make("Centre");
  engine.frame_seconds(kFrame);
  // Read after one frame at normal speed, so the orbit is already set up and any later change
  // would be real movement.
  const zr::Vec3 at = cam->position();
  engine.set_time_scale(0);
  run(1);
  EXPECT_EQ(cam->position(), at);
}

// Pull-back of 1.05 per second for 4.2 scaled seconds, whatever the time scale.
class DriftPullBack : public PresentationTest, public ::testing::WithParamInterface<float> {};

// 1.05 x 4.2 gives the 4.41 units. The camera is given no target and must take its parent as one.
TEST_P(DriftPullBack, PullsBack4Point41UnitsThenOnlyDrifts) {
  engine.set_time_scale(GetParam());
  zr::Object* parent = make("Rickshaw", zr::Vec3(0, 1, 0));
  zr::Object* cam = make("Camera");
  cam->set_parent(parent, false);
  cam->set_local_position(zr::Vec3(0, 2, -6));
  auto* drift = cam->add<CameraRotateEffect>();
  engine.frame_seconds(kFrame);
  EXPECT_EQ(drift->target.get(), parent);
  const float d0 = glm::distance(cam->position(), parent->position());
  // Dividing by the time scale always gives 4.3 scaled seconds, just past the 4.2 limit: at scale
  // 0.5 this runs 8.6 s.
  run(4.3 / GetParam());
  EXPECT_TRUE(drift->stop);
  const float d1 = glm::distance(cam->position(), parent->position());
  // The pull-back moves in whole frames, so the total may be off by one frame's share, 1.05 x
  // kFrame x scale, plus a little rounding.
  EXPECT_NEAR(d1 - d0, 4.41f, 1.05f * kFrame * GetParam() + 1e-3f);
  run(1);
  EXPECT_NEAR(glm::distance(cam->position(), parent->position()), d1, 1e-3f) << "no more pull-back";
}

INSTANTIATE_TEST_SUITE_P(TimeScales, DriftPullBack, ::testing::Values(1.0f, 0.5f));

TEST_F(PresentationTest, DriftMovesSidewaysWhileFacingTheParent) {
  zr::Object* parent = make("Rickshaw");
  zr::Object* cam = make("Camera");
  cam->set_parent(parent, false);
  cam->set_local_position(zr::Vec3(0, 0, -6));
  auto* drift = cam->add<CameraRotateEffect>();
  drift->speed = 2;
  run(6);
  // The sideways drift alone would turn the parent out of view, so the camera has to be aimed at
  // it again as it moves.
  EXPECT_LT(facing_error(*cam, parent->position()), 0.01f);
  EXPECT_GT(std::abs(flat_angle(cam->position())) , 20.0f) << "has circled round";
}

TEST_F(PresentationTest, CameraAnimSnapsTheCameraOntoTheObjectAndRidesAlong) {
  zr::Object* rig = make("Rig", zr::Vec3(3, 2, 1));
  rig->set_rotation(zr::euler_degrees(zr::Vec3(10, 45, 0)));
  zr::Object* cam = make("Camera", zr::Vec3(-9, 9, 9));
  auto* anim = rig->add<CameraAnimation>();
  anim->ThisCamera = cam;
  // Called directly with no frame run, so the new parent and the matching position and rotation
  // must all be in place when it returns.
  anim->CameraAnim();
  EXPECT_EQ(cam->parent(), rig);
  EXPECT_LT(glm::distance(cam->position(), rig->position()), 1e-5f);
  EXPECT_LT(zr::angle_degrees(cam->forward(), rig->forward()), 0.01f);
  rig->set_position(zr::Vec3(0, 0, 20));
  // Still no frame has run: the camera follows because it is now a child of the rig, not because
  // of an update.
  EXPECT_LT(glm::distance(cam->position(), rig->position()), 1e-5f);
}

TEST_F(PresentationTest, PointerLookTurnsOnlyWithPointerMovement) {
  // The engine takes ownership of the input system; the pointer kept here is for feeding it events
  // and reading its axes.
  auto* input = engine.add_system(std::make_unique<zr::InputSystem>(engine));
  zr::Object* cam = make("Camera");
  cam->add<camerarotation>();
  run(0.5);
  EXPECT_LT(glm::length(cam->euler_angles()), 1e-4f) << "still without pointer movement";

  input->pointer_down(0, zr::Vec2(600, 300));
  // A frame with the pointer down but not moved sets the starting place, so the next frame sees
  // only the 20 pixel drag.
  engine.frame_seconds(kFrame);
  input->pointer_move(0, zr::Vec2(620, 300));  // drag right
  engine.frame_seconds(kFrame);
  // The axis still holds the value from the frame just run, the same one the camera used, so the
  // expected turn of kFrame x 200 x axis can be worked out from it.
  const float mx = input->axis("Mouse X");
  ASSERT_GT(mx, 0);
  EXPECT_NEAR(wrapped(cam->euler_angles().y), kFrame * 200 * mx, 1e-3f);
  // Kept to show that the vertical drag that follows changes pitch and leaves yaw alone.
  const float yaw = cam->euler_angles().y;

  input->pointer_move(0, zr::Vec2(620, 280));  // drag up: pitch up (negative x angle)
  engine.frame_seconds(kFrame);
  const float my = input->axis("Mouse Y");
  ASSERT_GT(my, 0);
  // Wrapped because a small negative pitch may be read back as an angle just under 360, for
  // example 355 for -5.
  EXPECT_NEAR(wrapped(cam->euler_angles().x), -kFrame * 200 * my, 1e-3f);
  EXPECT_NEAR(cam->euler_angles().y, yaw, 1e-3f);

  // The pointer is still down but no longer moves, so the pitch must hold: the turn follows
  // movement, not the press.
  run(0.5);
  EXPECT_NEAR(wrapped(cam->euler_angles().x), -kFrame * 200 * my, 1e-3f) << "stops with the pointer";
}

}  // namespace
}  // namespace zorvo::test
