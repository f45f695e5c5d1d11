// The guidance arrow and the waiting passenger's look towards the rickshaw.
#include "gameplay/MovePosition.h"
#include "presentation/ArrowDirection.h"
#include "presentation/LookAtRickshaw.h"
#include "tests/presentation/presentation_fixture.h"

namespace zorvo::test {
namespace {

// The arrow is a child of the vehicle, so it inherits every move and turn. The checks compare
// world rotation, which the component has to work out afresh each frame.
TEST_F(PresentationTest, ArrowTurnsToANewTargetOnTheNextFrame) {
  zr::Object* vehicle = make("Vehicle", zr::Vec3(5, 0, 5));
  zr::Object* arrow = make("Arrow");
  arrow->set_parent(vehicle, false);
  arrow->set_local_position(zr::Vec3(0, 2.5f, 0));
  auto* dir = arrow->add<ArrowDirection>();
  zr::Object* pick = make("Pick", zr::Vec3(40, 0, 5));
  zr::Object* drop = make("Drop", zr::Vec3(5, 0, -60));

  // Without a target the arrow keeps the rotation it has.
  arrow->set_rotation(zr::euler_degrees(zr::Vec3(0, 33, 0)));
  const zr::Quat before = arrow->rotation();
  engine.frame_seconds(kFrame);
  EXPECT_EQ(ArrowDirection::instance.get(), dir);
  EXPECT_LT(glm::length(zr::to_euler_degrees(arrow->rotation()) - zr::to_euler_degrees(before)), 1e-3f);

  dir->target = pick;
  engine.frame_seconds(kFrame);
  EXPECT_LT(facing_error(*arrow, pick->position()), 0.01f);

  dir->target = drop;
  // From the arrow at x 5, z 5, the first target lies along +x and this one along -z. One frame
  // must therefore cover a quarter turn, which any easing would miss.
  engine.frame_seconds(kFrame);
  EXPECT_LT(facing_error(*arrow, drop->position()), 0.01f) << "no smoothing";

  // It follows the vehicle's turns and moves too.
  vehicle->set_position(zr::Vec3(-20, 0, 0));
  // The parent's 120 degree turn swings the arrow off the target, so the next frame has to undo it
  // as well as allow for the new position.
  vehicle->set_rotation(zr::euler_degrees(zr::Vec3(0, 120, 0)));
  engine.frame_seconds(kFrame);
  EXPECT_LT(facing_error(*arrow, drop->position()), 0.01f);

  // A target that is destroyed reads as none: the arrow stays as it was.
  engine.destroy(drop);
  // Destruction is deferred to the end of this frame, so the rotation to hold is read only
  // afterwards.
  engine.frame_seconds(kFrame);
  const zr::Quat held = arrow->rotation();
  engine.frame_seconds(kFrame);
  EXPECT_LT(glm::length(zr::to_euler_degrees(arrow->rotation()) - zr::to_euler_degrees(held)), 1e-3f);
}

TEST_F(PresentationTest, LookAtRickshawTurnsTheFigureToTheMarker) {
  zr::Object* vehicle = make("Rickshaw", zr::Vec3(10, 0, 0));
  vehicle->add<MovePosition>();
  zr::Object* passenger = make("Passenger");
  zr::Object* figure = make("Figure");
  figure->set_parent(passenger, false);
  // The component sits on the passenger but turns the object in startpoint. Nothing here assigns
  // target, so it must be found.
  auto* look = passenger->add<LookAtRickshaw>();
  look->startpoint = figure;
  engine.frame_seconds(kFrame);
  EXPECT_EQ(look->target.get(), vehicle);
  EXPECT_LT(facing_error(*figure, vehicle->position()), 0.01f);
  vehicle->set_position(zr::Vec3(-3, 0, 8));
  engine.frame_seconds(kFrame);
  EXPECT_LT(facing_error(*figure, vehicle->position()), 0.01f);
}

TEST_F(PresentationTest, LookAtRickshawFindsARickshawThatComesLater) {
  zr::Object* figure = make("Figure");
  auto* look = figure->add<LookAtRickshaw>();
  look->startpoint = figure;
  engine.frame_seconds(kFrame);
  // Half a second without a rickshaw shows that a failed search is not final.
  run(0.5);
  EXPECT_EQ(look->target.get(), nullptr);
  EXPECT_LT(facing_error(*figure, zr::Vec3(0, 0, 1)), 0.01f) << "nothing to watch yet";
  zr::Object* vehicle = make("Rickshaw", zr::Vec3(10, 0, 0));
  vehicle->add<MovePosition>();
  // Allows a few frames for the search, not just one.
  run(0.1);
  EXPECT_EQ(look->target.get(), vehicle);
  EXPECT_LT(facing_error(*figure, vehicle->position()), 0.01f) << "turns to the rickshaw once it is there";
}

}  // namespace
}  // namespace zorvo::test
