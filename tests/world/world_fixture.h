/*
 * Gives the world tests an engine with the game's components registered and a ready-made scene to
 * drive in. The constructor prepares the engine and copies the shared vehicle settings, load
 * builds a scene from JSON text, and the destructor puts the settings back so that one test's
 * changes don't reach the next. After load, a test presses objects by their scene path, runs
 * frames and reads the gauge, the manager or the panels.
 */
#pragma once
// A small driving screen for the fuel and station tests: manager, panels, a fuel gauge,
// the warning and refuel notice, and the gas and brake buttons on the driving controls.
#include <gtest/gtest.h>

#include <string>

#include "app/setup.h"
#include "game/register.h"
#include "gameplay/Zorvo_GameManager.h"
#include "gameplay/Zorvo_GamePannels.h"
#include "platform/core/engine.h"
#include "platform/scene/scene_file.h"
#include "platform/store/settings.h"
#include "platform/ui/pointer.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/vehicle_settings.h"
#include "tests/support/scene_driver.h"
#include "world/PedalButton.h"

namespace zorvo::test {

// References are paths of object names from the root down, so renaming an object here means
// changing its paths in this text and in gauge() below. Both pedals name the same gauge, which
// starts at a fill of 1.
inline const char* kDrivingScreen = R"({"objects": [
  {"name": "Manager", "components": [{"type": "Zorvo_GameManager", "fields": {
    "_levelHandler": [{"Name": "L0", "Timer": 300}],
    "StartButton1": "Canvas/Start", "VehicleControls": "Canvas/Controls", "VehicleCamera": "Camera",
    "fuel": "Canvas/Fuel", "lowfuel": "Canvas/LowFuel", "feulpanel": "Canvas/FeulPanel",
    "gas": "Canvas/Controls/Gas", "brake": "Canvas/Controls/Brake"}}]},
  {"name": "Camera"},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Start", "active": false, "components": [{"type": "Button", "fields": {"on_click": [
      {"target": "Manager", "component": "Zorvo_GameManager", "op": "StartTimer"}]}}]},
    {"name": "Fuel", "children": [{"name": "FuelGauge", "components": [{"type": "Image", "fields": {"fill_amount": 1}}]}]},
    {"name": "LowFuel", "active": false},
    {"name": "FeulPanel", "active": false},
    {"name": "Controls", "children": [
      {"name": "Gas", "components": [{"type": "Image"}, {"type": "Button"},
        {"type": "PedalButton", "fields": {"fuelimage": "Canvas/Fuel/FuelGauge"}}]},
      {"name": "Brake", "components": [{"type": "Image"}, {"type": "Button"},
        {"type": "PedalButton", "fields": {"fuelimage": "Canvas/Fuel/FuelGauge"}}]}]},
    {"name": "Complete", "active": false},
    {"name": "Fail", "active": false}]},
  {"name": "Panels", "components": [{"type": "Zorvo_GamePannels", "fields": {
    "Complete_Pannel": "Canvas/Complete", "Fail_Pannel": "Canvas/Fail"}}]}
]})";

class WorldFixture : public zr::test::SceneDriver {
 protected:
  WorldFixture() {
    // Registration comes before any load, because the scene text names component types by string.
    zorvo::register_game_components();
    zr::install_systems(engine, false);
    saved_rates_ = zr::vehicle_settings();
  }
  ~WorldFixture() override { zr::vehicle_settings() = saved_rates_; }

  // A failed ASSERT_TRUE leaves only this function: the frame is skipped, but the calling test
  // goes on unless it checks for the failure itself.
  void load(const std::string& text = kDrivingScreen) {
    std::string error;
    ASSERT_TRUE(zr::load_scene_text(engine, "scenes/fixture.json", text, &error)) << error;
    frames(1);
  }
  // The press lasts until release is called with the same path, so a test can run frames in
  // between.
  void hold(const std::string& path) { zr::ui::press_down(*at(path)); }
  void release(const std::string& path) { zr::ui::press_up(*at(path)); }

  PedalButton* pedal(const std::string& path) { return at(path)->get<PedalButton>(); }
  // The path is fixed, so this and fill() need the default screen or a scene with the same gauge
  // path.
  zr::Image* gauge() { return at("Canvas/Fuel/FuelGauge")->get<zr::Image>(); }
  float fill() { return gauge()->fill_amount(); }
  Zorvo_GameManager* manager() { return Zorvo_GameManager::Instance(); }
  Zorvo_GamePannels* panels() { return Zorvo_GamePannels::instance(); }

 private:
  zr::VehicleSettings saved_rates_;
};

}  // namespace zorvo::test
