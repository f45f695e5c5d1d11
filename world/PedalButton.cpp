/*
 * Turns touches on a driving button into a value from 0 to 1 and burns fuel while the button is
 * held. Press and release handlers only set flags; update then burns, tests for an empty tank,
 * tests for a low one and moves the input, in that order. The gauge joins these steps, as burn
 * lowers the fill that the tests read. An empty tank opens the fail panel and stops game time.
 */
#include "world/PedalButton.h"

#include <algorithm>

#include "gameplay/Tags.h"
#include "gameplay/Zorvo_GameManager.h"
#include "gameplay/Zorvo_GamePannels.h"
#include "gameplay/fare_session.h"
#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/widgets.h"

namespace zorvo {

void PedalButton::describe(zr::ClassBuilder<PedalButton>& c) {
  c.field("input", &PedalButton::input)
      .field("pressing", &PedalButton::pressing)
      .field("fuelimage", &PedalButton::fuelimage)
      .field("fuel", &PedalButton::fuel)
      .field("oilfinesh", &PedalButton::oilfinesh)
      .field("lowfuel", &PedalButton::lowfuel)
      .op("Ongasbtn", &PedalButton::Ongasbtn)
      .op("Ongasdisable", &PedalButton::Ongasdisable);
}

void PedalButton::awake() {
  button = object().get<zr::Button>();
  slider = object().get<zr::Slider>();
  fuel = false;
  // A button waking later replaces this one; check_empty_tank reads the gauge of whichever pedal
  // is held here, not its own.
  inst = this;
  oilfinesh = true;
  lowfuel = true;
}

void PedalButton::on_pointer_down(const zr::PointerEvent&) {
  pressing = held = true;
  fuel = true;
}

void PedalButton::on_pointer_up(const zr::PointerEvent&) {
  pressing = held = false;
  fuel = false;
}

void PedalButton::on_press(bool pressed) {
  pressing = held = pressed;
  fuel = pressed;
}

void PedalButton::on_disable() {
  input = 0;
  pressing = held = false;
  // A hidden button can no longer be released, so it must stop burning here, or a pump
  // stop with gas held would drain the tank once the controls come back.
  fuel = false;
}

void PedalButton::update() {
  const float dt = engine().delta_time();
  burn(dt);
  check_empty_tank();
  check_low_fuel();
  step_input(dt);
}

// Takes 0.009 of the gauge per second, so from a full 1.0 one held button lasts about 111 seconds.
// Each button burns for itself: two held on the same gauge halve that.
void PedalButton::burn(float dt) {
  if (!fuel) return;
  // The same for every rickshaw: a held button burns at the game's one rate.
  if (zr::Image* gauge = fuelimage.get()) gauge->set_fill_amount(gauge->fill_amount() - dt * kBurnPerSecond);
}

void PedalButton::check_empty_tank() {
  if (!oilfinesh) return;
  Pedal* last = inst.get();
  zr::Image* gauge = last ? last->fuelimage.get() : nullptr;
  if (!gauge || gauge->fill_amount() != 0.0f) return;
  // The fail panel straight away; the level timer stays on but stands still at scale 0.
  if (Zorvo_GamePannels* panels = FareSession::of(engine()).panels()) panels->show_empty_tank_fail();
  oilfinesh = false;
  engine().set_time_scale(0);
}

// Warns once after awake, at a fill of 0.23 or less. Without a gauge the warning stays armed.
void PedalButton::check_low_fuel() {
  if (!lowfuel) return;
  zr::Image* gauge = fuelimage.get();
  if (!gauge || static_cast<double>(gauge->fill_amount()) > kLowFuel) return;
  if (Zorvo_GameManager* m = FareSession::of(engine()).manager())
    if (zr::Object* warning = m->lowfuel.get()) warning->set_active(true);
  lowfuel = false;
}

void PedalButton::step_input(float dt) {
  zr::Button* b = button.get();
  zr::Slider* s = slider.get();
  if (b && !b->interactable) {
    pressing = false;
    input = 0;
    return;
  }
  if (s && !s->interactable) {
    pressing = false;
    input = 0;
    s->set_value(0);
    return;
  }
  // A slider gives its value directly while pressed and goes back to 0 on release. A plain button
  // ramps: at a rate of 2 and frames of 0.02 s, a pressed frame adds 0.04, and the clamp below
  // holds the result between 0 and 1.
  if (s) {
    input = pressing ? s->value() : 0.0f;
    s->set_value(input);
  } else if (pressing) {
    input += dt * rates().button_sensitivity;
  } else {
    input -= dt * rates().button_gravity;
  }
  input = std::clamp(input, 0.0f, 1.0f);
}

zr::VehicleSettings& PedalButton::rates() {
  if (!settings) settings = &zr::vehicle_settings();
  return *settings;
}

void PedalButton::set_player_drag(float drag) {
  zr::Object* player = player_vehicle(engine());
  if (!player) return;
  if (auto* body = player->get<zr::Rigidbody>()) body->drag = drag;
}

void PedalButton::Ongasbtn() { set_player_drag(0.05f); }
void PedalButton::Ongasdisable() { set_player_drag(0.5f); }

}  // namespace zorvo
