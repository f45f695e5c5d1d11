// Fuel burned by held driving buttons, the low-fuel warning, the empty tank and the
// buttons' input ramp, all through presses on the button objects and frames.
#include <cmath>

#include "platform/physics/rigidbody.h"
#include "platform/vehicle/driving_controls.h"
#include "tests/world/world_fixture.h"

namespace zorvo::test {
namespace {

// Exercises the pedal buttons against the fuel gauge: a held button drains 0.009 of the tank per
// second, while its input ramps separately. Tests load the small scene, hold or release buttons by
// path, advance time and read the fill, the input and the panels. Two states matter throughout:
// pressing drives the input, and fuel drives the burn, so one can stop while the other goes on.
// Settings such as sensitivity and gravity are written before the scene loads.
struct BurnCase {
  const char* name;
  bool gas, brake;
  double held_seconds, after_release_seconds;
  float expected_fill;
};

class Burn : public WorldFixture, public ::testing::WithParamInterface<BurnCase> {};

TEST_P(Burn, EachHeldButtonBurnsOnItsOwn) {
  const BurnCase& c = GetParam();
  load();
  if (c.gas) hold("Canvas/Controls/Gas");
  if (c.brake) hold("Canvas/Controls/Brake");
  seconds(c.held_seconds);
  if (c.gas) release("Canvas/Controls/Gas");
  if (c.brake) release("Canvas/Controls/Brake");
  seconds(c.after_release_seconds);
  // The tolerance of 0.0002 is a little more than one frame's burn, 0.009 / 60 = 0.00015, so being
  // a frame early or late at press or release still passes.
  EXPECT_NEAR(fill(), c.expected_fill, 2e-4);
}

INSTANTIATE_TEST_SUITE_P(Table, Burn,
                         ::testing::Values(BurnCase{"nothing_held", false, false, 10, 0, 1.0f},
                                           BurnCase{"gas_10s", true, false, 10, 0, 1.0f - 0.09f},
                                           BurnCase{"brake_10s", false, true, 10, 0, 1.0f - 0.09f},
                                           BurnCase{"gas_and_brake_10s", true, true, 10, 0, 1.0f - 0.18f},
                                           BurnCase{"release_stops_the_burn", true, false, 5, 5, 1.0f - 0.045f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Frames still run for three seconds here, but at time scale 0 they carry no game time, so both
// values must match exactly.
TEST_F(WorldFixture, NothingBurnsOrBuildsUpWhileTimeStandsStill) {
  load();
  engine.set_time_scale(0);
  hold("Canvas/Controls/Gas");
  seconds(3);
  EXPECT_EQ(fill(), 1.0f);
  EXPECT_EQ(pedal("Canvas/Controls/Gas")->input, 0.0f);
}

// Sensitivity 2 gives 15 / 60 * 2 = 0.5 after the first 15 frames. Without a cap, 60 frames would
// give 2, so reading 1 proves the upper limit. Falling at 4 per second, 7 frames leave about
// 0.533, and 30 more would go below zero without the lower limit.
TEST_F(WorldFixture, InputRisesAtTheSensitivityAndFallsAtTheGravityTheVehicleReads) {
  zr::vehicle_settings().button_sensitivity = 2;
  zr::vehicle_settings().button_gravity = 4;
  load();
  const zr::Handle<zr::Object> gas(at("Canvas/Controls/Gas"));
  hold("Canvas/Controls/Gas");
  frames(15);  // 0.25 s
  EXPECT_NEAR(zr::DrivingControls::input_of(gas), 0.5f, 1e-4) << "what the vehicle controller reads";
  frames(45);
  EXPECT_EQ(zr::DrivingControls::input_of(gas), 1.0f) << "held input stays at 1";
  release("Canvas/Controls/Gas");
  frames(7);  // 7/60 s
  EXPECT_NEAR(zr::DrivingControls::input_of(gas), 1.0f - 4.0f * 7 / 60, 1e-4);
  frames(30);
  EXPECT_EQ(zr::DrivingControls::input_of(gas), 0.0f) << "released input stays at 0";
}

// Being interactable gates pressing and input, but not the burn: ten seconds at 0.009 still take
// the tank from 1 to 0.91.
TEST_F(WorldFixture, AButtonThatIsNotInteractableGivesNoInputButStillBurns) {
  load();
  at("Canvas/Controls/Gas")->get<zr::Button>()->interactable = false;
  hold("Canvas/Controls/Gas");
  seconds(10);
  PedalButton* gas = pedal("Canvas/Controls/Gas");
  EXPECT_EQ(gas->input, 0.0f);
  EXPECT_FALSE(gas->pressing);
  EXPECT_TRUE(gas->fuel);
  EXPECT_NEAR(fill(), 0.91f, 2e-4);
}

TEST_F(WorldFixture, SliderPedalFollowsTheSliderWhileHeldAndSnapsBackWhenLetGo) {
  load();
  zr::Object* lever = engine.create_object("Lever", at("Canvas/Controls"));
  auto* slider = lever->add<zr::Slider>();
  auto* pedal_ = lever->add<PedalButton>();
  // The pedal is added from code, so its gauge has to be assigned by hand.
  pedal_->fuelimage = gauge();
  frames(1);
  hold("Canvas/Controls/Lever");
  slider->set_value(0.7f);
  frames(1);
  EXPECT_FLOAT_EQ(pedal_->input, 0.7f);
  EXPECT_FLOAT_EQ(slider->value(), 0.7f);
  release("Canvas/Controls/Lever");
  frames(1);
  EXPECT_EQ(pedal_->input, 0.0f);
  EXPECT_EQ(slider->value(), 0.0f);

  // This time the pointer stays down and only the slider stops being interactable, which must
  // reset the input and the lever just as letting go does.
  hold("Canvas/Controls/Lever");
  slider->set_value(0.4f);
  slider->interactable = false;
  frames(1);
  EXPECT_EQ(pedal_->input, 0.0f);
  EXPECT_EQ(slider->value(), 0.0f);
  EXPECT_FALSE(pedal_->pressing);
}

TEST_F(WorldFixture, LowFuelWarningShowsOnceAtOrBelow023ComparedInDouble) {
  load();
  gauge()->set_fill_amount(0.23f);  // as a float this lies just above 0.23
  frames(1);
  EXPECT_FALSE(shown("Canvas/LowFuel"));
  // One float step lower is about 0.22999999, the first value at or below 0.23 once widened to
  // double.
  gauge()->set_fill_amount(std::nextafter(0.23f, 0.0f));
  frames(1);
  EXPECT_TRUE(shown("Canvas/LowFuel"));

  // The taxi handler's refuel: full tank, warning hidden. Nothing re-arms the warning.
  gauge()->set_fill_amount(1);
  at("Canvas/LowFuel")->set_active(false);
  gauge()->set_fill_amount(0.1f);
  hold("Canvas/Controls/Gas");
  seconds(1);
  EXPECT_FALSE(shown("Canvas/LowFuel"));
}

TEST_F(WorldFixture, LowFuelWarningIsReachedByHolding) {
  load();
  gauge()->set_fill_amount(0.24f);
  hold("Canvas/Controls/Gas");
  int frame = 0;
  // Uses the same comparison in double as the warning, so the loop ends on the frame that should
  // show it. The limit of 600 frames stops the loop if the fill never falls.
  while (static_cast<double>(fill()) > 0.23 && frame < 600) {
    EXPECT_FALSE(shown("Canvas/LowFuel")) << "at fill " << fill();
    frames(1);
    ++frame;
  }
  EXPECT_TRUE(shown("Canvas/LowFuel")) << "shown on the frame the fill reaches 0.23";
  // Going from 0.24 to 0.23 takes 0.01 / 0.009, about 1.11 seconds or 67 frames, give or take two.
  EXPECT_NEAR(frame * kFrame, 0.01 / 0.009, 2 * kFrame);
}

TEST_F(WorldFixture, AnEmptyTankShowsTheFailPanelOnceAndFreezesPlay) {
  load();
  zr::ui::press(*at("Canvas/Start"));
  seconds(1.1);
  ASSERT_TRUE(manager()->TimeCount);
  // At 0.009 per second this lasts about 0.44 seconds, so the tank runs dry within the 0.6 seconds
  // below.
  gauge()->set_fill_amount(0.004f);
  hold("Canvas/Controls/Gas");
  seconds(0.6);
  EXPECT_EQ(fill(), 0.0f);
  EXPECT_TRUE(shown("Canvas/Fail"));
  EXPECT_EQ(engine.time_scale(), 0);
  EXPECT_TRUE(manager()->TimeCount) << "the timer stays on; it stands still at time scale 0";

  // Later frames do nothing more, even with time running again.
  at("Canvas/Fail")->set_active(false);
  engine.set_time_scale(1);
  // The tank is still empty and the gas still held, so only a remembered failure keeps the panel
  // from coming back.
  frames(10);
  EXPECT_FALSE(shown("Canvas/Fail"));
  EXPECT_EQ(engine.time_scale(), 1);

  // The attempt has failed: a late finish report pays nothing.
  panels()->Completed();
  EXPECT_FALSE(shown("Canvas/Complete"));
  EXPECT_FALSE(zr::settings().has_key("Coins"));
}

// The reverse order of the test above: completion comes first, the tank still drains to zero, and
// the result already shown must stand.
TEST_F(WorldFixture, AnEmptyTankAfterCompletionDoesNotShowTheFailPanel) {
  load();
  panels()->Completed();
  ASSERT_TRUE(shown("Canvas/Complete"));
  gauge()->set_fill_amount(0.004f);
  hold("Canvas/Controls/Gas");
  seconds(0.6);
  EXPECT_EQ(fill(), 0.0f);
  EXPECT_FALSE(shown("Canvas/Fail"));
  EXPECT_TRUE(shown("Canvas/Complete"));
}

TEST_F(WorldFixture, AButtonDisabledWhileHeldStopsBurning) {
  load();
  hold("Canvas/Controls/Gas");
  seconds(1);
  PedalButton* gas = pedal("Canvas/Controls/Gas");
  ASSERT_GT(gas->input, 0.0f);
  at("Canvas/Controls")->set_active(false);  // e.g. a petrol pump hides the controls
  // Checked with no frame in between, so disabling the controls has to clear the button's state at
  // once, not on its next update.
  EXPECT_EQ(gas->input, 0.0f);
  EXPECT_FALSE(gas->pressing);
  EXPECT_FALSE(gas->fuel);
  const float before = fill();
  seconds(2);
  at("Canvas/Controls")->set_active(true);
  seconds(5);
  EXPECT_EQ(fill(), before) << "the hidden-while-held button no longer drains the tank";
}

TEST_F(WorldFixture, ClearingPressingOnAHeldButtonLetsInputFallButTheBurnGoesOn) {
  zr::vehicle_settings().button_gravity = 5;
  load();
  hold("Canvas/Controls/Gas");
  seconds(1);
  PedalButton* gas = pedal("Canvas/Controls/Gas");
  ASSERT_EQ(gas->input, 1.0f);
  gas->pressing = false;  // what the passenger's boarding does to the gas and brake
  frames(6);              // 0.1 s at gravity 5
  // Six frames at gravity 5 take off 6 / 60 * 5 = 0.5 from a full input.
  EXPECT_NEAR(gas->input, 0.5f, 1e-4);
  const float before = fill();
  seconds(1);
  EXPECT_NEAR(fill(), before - 0.009f, 2e-4) << "the pointer still holds the button";
  release("Canvas/Controls/Gas");
  const float released = fill();
  seconds(1);
  EXPECT_EQ(fill(), released);
}

// The drag starts at 0.2, which neither operation sets, so each check proves that its own call
// changed it. The operations are looked up by name through the class information.
TEST_F(WorldFixture, GasDragOperationsSetThePlayersDrag) {
  load();
  zr::Object* car = engine.create_object("Car");
  car->set_tag("Player");
  auto* body = car->add<zr::Rigidbody>();
  body->drag = 0.2f;
  zr::Object* gas_obj = at("Canvas/Controls/Gas");
  const zr::ClassInfo& cls = pedal("Canvas/Controls/Gas")->class_info();
  auto call = [&](const char* op) { ASSERT_TRUE(zr::call_operation(*gas_obj, cls, *cls.op(op), zr::Arg{})) << op; };
  call("Ongasbtn");
  EXPECT_FLOAT_EQ(body->drag, 0.05f);
  call("Ongasdisable");
  EXPECT_FLOAT_EQ(body->drag, 0.5f);
  car->set_tag("Untagged");
  call("Ongasbtn");  // no player: nothing to change, nothing breaks
  // Had the untagged car still been found, the drag would have gone back to 0.05.
  EXPECT_FLOAT_EQ(body->drag, 0.5f);
}

}  // namespace
}  // namespace zorvo::test
