// The tank drains at the game's one rate whichever rickshaw the garage gave: 0.009 of a
// tank a second for the held gas key, in every vehicle of the garage.
#include "gameplay/roles.h"
#include "platform/ui/widgets.h"
#include "tests/handling/game_scene.h"

namespace zr::test {
namespace {

class FuelBurn : public GameScene, public ::testing::WithParamInterface<int> {};

TEST_P(FuelBurn, EveryRickshawBurnsTheSameForAHeldKey) {
  settings().open_in_memory();
  settings().write_int("SelectedWeapon", GetParam());
  load_game();
  skip_opening_call();
  start_and_answer();
  const zorvo::Pedal* pedal = zorvo::Pedal::inst.get();
  ASSERT_NE(pedal, nullptr);
  const Image* gauge = pedal->fuelimage.get();
  ASSERT_NE(gauge, nullptr);
  const float before = gauge->fill_amount();
  input->key_down("Up");
  seconds(10);
  input->key_up("Up");
  frames(1);
  EXPECT_NEAR(before - gauge->fill_amount(), 0.09f, 0.002f) << "vehicle " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Garage, FuelBurn, ::testing::Range(0, 5),
                         [](const auto& info) { return "Vehicle" + std::to_string(info.param); });

}  // namespace
}  // namespace zr::test
