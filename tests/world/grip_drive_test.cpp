// The game's own rickshaw with its tyre grip on open flat ground: it still reaches its top
// speed, stays upright through a hard turn, and its downforce never bottoms out the springs.
#include <algorithm>

#include "gameplay/Rescue.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "tests/vehicle/vehicle_fixture.h"
#include "tests/world/world_fixture.h"
#include "world/HandleTyreGrip1.h"

namespace zorvo::test {
namespace {

class GripDrive : public WorldFixture {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(engine.load_scene_now("Zorvo_Lastscene", &error)) << error;
    // Far from the city: a plain the size of a long straight, and pedals of our own.
    // Out there the game's rescue would bring it back into town: it stays off.
    if (auto* rescue = engine.find<Rescue>()) rescue->set_enabled(false);
    zr::Object* ground = engine.create_object("TestGround");
    ground->set_position({5000, -0.5f, 0});
    ground->add<zr::BoxCollider>()->size = {2000, 1, 2000};
    zr::Object* ui = engine.create_object("TestControls");
    auto* controls = ui->add<zr::DrivingControls>();
    auto button = [&](const char* name, zr::Handle<zr::Object>& ref) {
      zr::Object* b = engine.create_object(name, ui);
      ref = zr::Handle<zr::Object>(b);
      return b->add<zr::test::FixedButton>();
    };
    gas = button("Gas", controls->gas);
    button("Brake", controls->brake);
    right = button("Right", controls->right);
    button("Left", controls->left);
    car = engine.instantiate(*at("Templates/Rickshaw"), zr::Vec3(5000, 0.6f, -900), zr::Quat(1, 0, 0, 0));
    vc = car->get<zr::VehicleController>();
    grip = car->get<HandleTyreGrip1>();
    ASSERT_NE(vc, nullptr);
    ASSERT_NE(grip, nullptr) << "the rickshaw carries its tyre grip";
    // The level opens with a phone call at double speed: skip it, and drive at normal speed
    // (the level's start button, never pressed here, would set it).
    zr::ui::press(*at("Canvas/CallHUD1/Skip"));
    seconds(1);
    engine.set_time_scale(1);
    seconds(1.5);
  }
  // Runs for `s` seconds keeping the lowest and the mean height and the least upright moment.
  void drive(double s) {
    lowest = 1e9f;
    mean = 0;
    const int n = static_cast<int>(s * 60);
    for (int f = 0; f < n; ++f) {
      frames(1);
      lowest = std::min(lowest, car->position().y);
      mean += car->position().y / static_cast<float>(n);
      least_upright = std::min(least_upright, car->up().y);
    }
  }
  zr::Object* car = nullptr;
  zr::VehicleController* vc = nullptr;
  HandleTyreGrip1* grip = nullptr;
  zr::test::FixedButton* gas = nullptr;
  zr::test::FixedButton* right = nullptr;
  float lowest = 1e9f;
  float mean = 0;
  float least_upright = 1;
};

TEST_F(GripDrive, ReachesTopSpeedStaysUprightAndRidesOnItsSprings) {
  const float standing = car->position().y;
  gas->value = 1;
  drive(10);
  drive(4);  // cruising at top speed, where the downforce is strongest
  EXPECT_GT(vc->forward_speed_kmh(), vc->tuning.max_speed - 5) << "downforce must not hold the rickshaw back";
  EXPECT_GT(mean, standing - 0.03f) << "the springs carry the downforce with little sag";
  EXPECT_GT(lowest, standing - 0.1f);
  // Bullet's three-wheeler wanders a little under full power whichever way a hair's breadth
  // sends it (the controller holds its turn rate to the front wheel's, not its heading).
  EXPECT_NEAR(car->position().x, 5000.0f, 8.0f) << "straight on, within a degree and a half over 300 m";
  // A hard turn at speed: the grip keeps it from sliding out, and it does not roll over.
  right->value = 1;
  drive(3);
  right->value = 0;
  drive(2);
  EXPECT_GT(least_upright, 0.9f);
  EXPECT_LT(std::abs(grip->xVel), 1.0f) << "little sideways slide once straight again";
  EXPECT_GT(lowest, standing - 0.3f) << "on the ground, never through it";
}

}  // namespace
}  // namespace zorvo::test
