/*
 * Builds a complete level as JSON, loads it, and brings it to the moments from which the manager's
 * tests start. Each fixture object holds its own JSON value, and load() turns that value into text
 * and loads it, so edits through manager_fields() take effect at the next load. Saved settings
 * such as the mode and the level work the same way: they must be written before the load, because
 * the manager reads them when it starts. After a load the manager needs a frame to start; then
 * press_start_and_drive() begins the driving, and answer_call() may follow, since the ring it
 * waits for is set off by that press.
 */
#pragma once
// A small gameplay scene for the manager's tests: two vehicle templates, a career level of
// one fare and one of two, two free-mode fares, one stunt level, the start and phone
// controls bound as in the game's scene, and the panels with their timer label.
// Tests edit the JSON (manager fields, object flags) before loading it.
#include <string>

#include <nlohmann/json.hpp>

#include "tests/gameplay/game_fixture.h"

namespace zorvo::test {

// Returns a new value per call, so callers can edit it freely. The templates sit under an inactive
// parent, so a search by tag finds no vehicle until the manager has placed one. Places have
// distinct positions, career along x and free mode along z, so a wrong index shows up as a wrong
// coordinate. The scene has no floor, and the vehicles have gravity switched off so that they stay
// where they are put.
inline nlohmann::json manager_scene() {
  // parse() throws on malformed JSON, so a typing error here fails the tests at once. The order of
  // the objects matters: Panels comes after Manager and therefore starts later, which the stunt
  // intro test counts on when it expects time scale 1. L1Pick1 is inactive so that a test can see
  // the manager switch it on.
  return nlohmann::json::parse(R"({
  "objects": [
    {"name": "Templates", "active": false, "children": [
      {"name": "Car", "tag": "Player",
       "components": [{"type": "Rigidbody", "fields": {"use_gravity": false}}, {"type": "BoxCollider"}],
       "children": [{"name": "Arrow", "components": [{"type": "ArrowDirection"}]}]},
      {"name": "Car2", "tag": "Player", "components": [{"type": "Rigidbody", "fields": {"use_gravity": false}}]},
      {"name": "Pick", "tag": "PickPoint", "components": [{"type": "BoxCollider", "fields": {"is_trigger": true}}]},
      {"name": "Drop", "tag": "DropPoint", "components": [{"type": "BoxCollider", "fields": {"is_trigger": true}}]}]},
    {"name": "RenderSettings", "components": [{"type": "RenderSettings", "fields": {"sky": {"preset": "clear_day", "fog_density": 0.0123}}}]},
    {"name": "Places", "children": [
      {"name": "L0Spawn", "position": [1, 0, 2], "rotation": [0, 90, 0]},
      {"name": "L0Wait", "position": [5, 0, 5]}, {"name": "L0Pick", "position": [10, 0, 0]}, {"name": "L0Drop", "position": [-10, 0, 0]},
      {"name": "L1Spawn0", "position": [100, 0, 0]}, {"name": "L1Spawn1", "position": [110, 0, 0]},
      {"name": "L1Wait0", "position": [120, 0, 0]}, {"name": "L1Wait1", "position": [130, 0, 0], "rotation": [0, 45, 0]},
      {"name": "L1Pick0", "position": [140, 0, 0]}, {"name": "L1Pick1", "position": [150, 0, 0], "active": false},
      {"name": "L1Drop0", "position": [160, 0, 0]}, {"name": "L1Drop1", "position": [170, 0, 0]},
      {"name": "F0Spawn", "position": [0, 0, 100]}, {"name": "F0Wait", "position": [0, 0, 110]},
      {"name": "F0Pick", "position": [0, 0, 120]}, {"name": "F0Drop", "position": [0, 0, 130]},
      {"name": "F1Spawn", "position": [0, 0, 200]}, {"name": "F1Wait", "position": [0, 0, 210]},
      {"name": "F1Pick", "position": [0, 0, 220]}, {"name": "F1Drop", "position": [0, 0, 230]},
      {"name": "S0Spawn", "position": [-50, 0, -50]}]},
    {"name": "Passengers", "children": [
      {"name": "L0P", "active": false}, {"name": "L1P0", "active": false}, {"name": "L1P1", "active": false},
      {"name": "F0P", "active": false}, {"name": "F1P", "active": false}]},
    {"name": "Rain", "active": false}, {"name": "Snow", "active": false},
    {"name": "Intro0", "active": false}, {"name": "Intro1", "active": false}, {"name": "Cut", "active": false},
    {"name": "Course0", "active": false}, {"name": "Set0", "active": false}, {"name": "Set1", "active": false},
    {"name": "Cam", "active": false},
    {"name": "Manager", "components": [{"type": "Zorvo_GameManager", "fields": {
      "distance": "UI/Distance",
      "Vehicles": ["Templates/Car", "Templates/Car2"],
      "PickCollider": "Templates/Pick", "DropCollider": "Templates/Drop",
      "fuel": "UI/Fuel", "rain": "Rain", "snow": "Snow",
      "cutscene": "Cut", "cutscene_": ["Intro0", "Intro1"],
      "time": "UI/Time", "startauto": "UI/StartAuto", "help": "UI/Help",
      "SkyboxMAt": ["overcast", "clear_day", "dusk", "rain", "snow"],
      "DescriptionPannel": "UI/Desc", "Descriptiontext": "UI/Desc/Text",
      "VehicleCamera": "Cam", "StartButton": "UI/StartScreen", "StartButton1": "UI/StartScreen/Start",
      "start_btn": "UI/StuntStart", "ScenePrefebs": ["Set0", "Set1"],
      "VehicleControls": "UI/Controls", "music": "UI/Music", "DragValue": "UI/DragValue",
      "_levelHandler": [
        {"Name": "one fare", "vehicleSpawnPoints": ["Places/L0Spawn"], "PassangersSpawnPoint": ["Places/L0Wait"],
         "Passangers": ["Passengers/L0P"], "PickPoint": ["Places/L0Pick"], "DropPoint": ["Places/L0Drop"],
         "Timer": 60, "LevelDescription": ["pick 0"], "DropDescription": ["drop 0"]},
        {"Name": "two fares", "vehicleSpawnPoints": ["Places/L1Spawn0", "Places/L1Spawn1"],
         "PassangersSpawnPoint": ["Places/L1Wait0", "Places/L1Wait1"], "Passangers": ["Passengers/L1P0", "Passengers/L1P1"],
         "PickPoint": ["Places/L1Pick0", "Places/L1Pick1"], "DropPoint": ["Places/L1Drop0", "Places/L1Drop1"],
         "Timer": 100, "LevelDescription": ["pick A", "pick B"], "DropDescription": ["drop A", "drop B"]}],
      "_freeModeLevelHandlers": [
        {"Name": "f0", "VehicleSpawnPoint": "Places/F0Spawn", "PassangerSpawnPoint": "Places/F0Wait", "PickPoint": "Places/F0Pick",
         "DropPoint": "Places/F0Drop", "Passanger": "Passengers/F0P", "PickDescription": "free pick 0",
         "DropDescription": "free drop 0", "Time": 30},
        {"Name": "f1", "VehicleSpawnPoint": "Places/F1Spawn", "PassangerSpawnPoint": "Places/F1Wait", "PickPoint": "Places/F1Pick",
         "DropPoint": "Places/F1Drop", "Passanger": "Passengers/F1P", "PickDescription": "free pick 1",
         "DropDescription": "free drop 1", "Time": 40}],
      "Phonebtn": "UI/Phone", "clientcall": "UI/Call",
      "_stuntmode": [{"VehicleSpawnPoint": "Places/S0Spawn"}],
      "LevelsStunt": ["Course0"]}}]},
    {"name": "Panels", "components": [{"type": "Zorvo_GamePannels", "fields": {
      "Timer": "UI/Time/Timer", "Complete_Pannel": "UI/Complete", "Fail_Pannel": "UI/Fail", "Pause_Pannel": "UI/Pause"}}]},
    {"name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"name": "StartScreen", "children": [
        {"name": "Start", "active": false, "components": [{"type": "Button", "fields": {"on_click": [
          {"target": "Manager", "component": "Zorvo_GameManager", "op": "StartTimer"}]}}]}]},
      {"name": "StuntStart", "active": false, "components": [{"type": "Button", "fields": {"on_click": [
        {"target": "Manager", "component": "Zorvo_GameManager", "op": "StartTimer_2"}]}}]},
      {"name": "StartAuto", "active": false},
      {"name": "Phone", "active": false, "components": [{"type": "Button", "fields": {"on_click": [
        {"target": "UI/Call", "op": "SetActive", "arg": true},
        {"target": "Manager", "component": "Zorvo_GameManager", "op": "client1"}]}}]},
      {"name": "Call", "active": false},
      {"name": "Help", "components": [{"type": "Button", "fields": {"on_click": [
        {"target": "Manager", "component": "Zorvo_GameManager", "op": "HelpPannel"}]}}]},
      {"name": "Time", "children": [{"name": "Timer", "components": [{"type": "Text", "fields": {"text": "--"}}]}]},
      {"name": "Desc", "active": false, "children": [{"name": "Text", "components": [{"type": "Text"}]}]},
      {"name": "Controls", "active": false}, {"name": "Fuel", "active": false}, {"name": "Music", "active": false},
      {"name": "DragValue", "active": false}, {"name": "Distance", "active": false},
      {"name": "Complete", "active": false}, {"name": "Fail", "active": false}, {"name": "Pause", "active": false}]}
  ]
})");
}

// The manager's field values in a scene made by manager_scene().
inline nlohmann::json& manager_fields(nlohmann::json& scene) {
  // Returns a reference into the caller's JSON, so assignments change the scene itself; it must
  // not be kept once that scene is replaced. It reads components[0], so the manager has to stay
  // the first component of its object.
  for (auto& o : scene["objects"])
    if (o["name"] == "Manager") return o["components"][0]["fields"];
  // A scene without a Manager ends the test with an exception, as there is nothing a reference
  // could point to.
  throw std::runtime_error("no Manager in the scene");
}

// Holds the scene and the shared steps of the manager's tests. The steps use ASSERT, which leaves
// just the helper on failure: the calling test carries on, with the failure recorded.
class ManagerFixture : public GameFixture {
 protected:
  nlohmann::json scene = manager_scene();
  // Dumps the JSON anew at each call. A second load in one test therefore includes later edits and
  // starts with full timers, while the saved settings carry over.
  void load() { load_text(scene.dump()); }
  void load_mode(int32_t mode) {
    // The mode must be stored before load(), because the manager picks it when the scene starts.
    // Other keys, such as the level number, are left as the test wrote them.
    zr::settings().write_int("Mode", mode);
    load();
  }
  // Presses the start button and runs until the timer starts (thumb).
  void press_start_and_drive() {
    // The button is inactive in the scene and is shown by the manager's start, so the caller has
    // to run at least one frame after loading.
    tap("UI/StartScreen/Start");
    // Steps frame by frame and stops on the very frame that sets TimeCount, so later waits count
    // from the start of driving. The cap of 600 frames turns a start that never comes into a
    // failed check instead of an endless loop.
    for (int i = 0; i < 600 && !manager()->TimeCount; ++i) frames(1);
    ASSERT_TRUE(manager()->TimeCount);
  }
  // Runs until the phone rings, answers it and waits out the call.
  void answer_call() {
    // Works from any moment between the start press and the ring, and does not wait at all if the
    // phone is already showing.
    for (int i = 0; i < 600 && !active("UI/Phone"); ++i) frames(1);
    ASSERT_TRUE(active("UI/Phone"));
    tap("UI/Phone");
    // The call lasts 3.3 s of real time, so about 0.2 s of play has run when this returns. Tests
    // that check the remaining time subtract it: 60 - 4 - 0.2.
    seconds(3.5);
    ASSERT_EQ(engine.time_scale(), 1.0f);
  }
};

}  // namespace zorvo::test
