#pragma once
// The fare street of fare_scene.h with a staged phone call on it: the actors (animators,
// agents and waypoint movers), the cut-scene cameras, the ringtone, and on the canvas the
// call button, the two typed captions, the fade and the skip control. The manager also gets
// the chase camera, the start screen and a level set, which the hand-over shows.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/passengers/fare_scene.h"

namespace zorvo::test {

// The fields each cut-scene class has, in its own order.
inline std::vector<std::string> cutscene_fields(int n) {
  switch (n) {
    case 1: case 3:
      return {"Driver", "Passanger", "FirstCamera", "PassangerCamera", "CallButton", "DriverText", "PassangerText", "fadeInOut", "audiosource"};
    case 2:
      return {"Driver", "Passanger", "Riksha", "DefaultCamera", "DriverCamera", "PassangerCamera", "CallButton",
              "DriverText", "PassangerText", "fadeInOut", "audiosource"};
    case 4: case 5:
      return {"Driver", "CallButton", "DriverText", "PassangerText", "fadeInOut", "audiosource"};
    case 6:
      return {"Driver", "Passanger", "Passanger1", "PassangerCamera", "CallButton", "DriverText", "PassangerText", "fadeInOut", "audiosource"};
    case 7:
      return {"Driver", "DriverText", "PassangerText", "fadeInOut", "audiosource"};
    default:
      return {"Boy", "DriverText", "PassangerText", "fadeInOut", "audiosource"};
  }
}

// Where each field points in the fixture.
inline std::string cutscene_path(const std::string& field) {
  if (field == "CallButton") return "Canvas/CallButton";
  if (field == "DriverText") return "Canvas/DriverText";
  if (field == "PassangerText") return "Canvas/PassangerText";
  if (field == "fadeInOut") return "Canvas/CallFade";
  if (field == "audiosource") return "Call/Ring";
  return "Call/" + field;
}

inline std::string cutscene_scene(int n) {
  using nlohmann::json;
  json scene = json::parse(kFareScene);
  auto actor = [](const char* name, const char* controller, bool walks) {
    json o = {{"name", name}, {"position", {-10, 0, 10}}};
    o["components"] = json::array();
    if (controller) o["components"].push_back({{"type", "Animator"}, {"fields", {{"controller", controller}}}});
    if (walks) {
      o["components"].push_back({{"type", "NavAgent"}, {"fields", {{"speed", 1.5}}}});
      o["components"].push_back({{"type", "WaypointMover"}, {"fields", {{"waypoints", {"Call/W0", "Call/W1"}}, {"auto_start", false}}}});
    }
    return o;
  };
  auto plain = [](const char* name, bool active) { return json{{"name", name}, {"active", active}}; };
  json call = {{"name", "Call"}};
  call["children"] = {
      json{{"name", "W0"}, {"position", {-10, 0, 20}}}, json{{"name", "W1"}, {"position", {-20, 0, 20}}},
      actor("Driver", "animators/driver.json", true), actor("Passanger", "animators/passenger.json", true),
      actor("Passanger1", "animators/passenger.json", false), actor("Riksha", "animators/cutscene_rickshaw.json", true),
      plain("Boy", true), plain("FirstCamera", true), plain("DriverCamera", false), plain("PassangerCamera", false),
      json{{"name", "DefaultCamera"}, {"components", {{{"type", "Animator"}, {"fields", {{"controller", "animators/cutscene_camera.json"}, {"apply_pose", false}}}}}}},
      json{{"name", "Ring"}, {"components", {{{"type", "AudioSource"}, {"fields", {{"clip", "synth/ringtone"}, {"play_on_awake", false}}}}}}}};
  json fields = json::object();
  for (const auto& f : cutscene_fields(n)) fields[f] = cutscene_path(f);
  fields["SkipButton"] = "Canvas/Skip";
  call["components"] = {{{"type", "CutScene" + std::to_string(n)}, {"fields", fields}}};

  auto caption = [](const char* name, const char* text) {
    return json{{"name", name}, {"active", false},
                {"components", {{{"type", "Text"}, {"fields", {{"text", text}}}}, {{"type", "AutoTypeCutScene"}, {"fields", {{"letterPause", 0.05}}}}}}};
  };
  for (auto& o : scene["objects"]) {
    if (o["name"] == "Places")  // the rickshaw waits away from the pick-up zone while the call plays
      for (auto& p : o["children"])
        if (p["name"] == "VehicleSpawn0") p["position"] = {0, 0, -15};
    if (o["name"] == "Canvas") {
      o["children"].push_back(plain("StartScreen", false));
      o["children"].push_back({{"name", "CallButton"}, {"active", false}, {"components", {{{"type", "Image"}}, {{"type", "Button"}}}}});
      o["children"].push_back({{"name", "Skip"}, {"components", {{{"type", "Image"}}, {{"type", "Button"}}}}});
      o["children"].push_back(caption("DriverText", "Haan ji, aa raha hoon."));
      o["children"].push_back(caption("PassangerText", "Bhaiya, station chaloge?"));
      o["children"].push_back(plain("CallFade", false));
    }
    if (o["name"] == "Manager") {
      auto& f = o["components"][0]["fields"];
      f["VehicleCamera"] = "Cam";
      f["StartButton"] = "Canvas/StartScreen";
      f["ScenePrefebs"] = {"Set0"};
    }
  }
  scene["objects"].push_back(plain("Cam", false));
  scene["objects"].push_back(plain("Set0", false));
  scene["objects"].push_back(call);  // after the manager: its start sets the time scale last
  return scene.dump();
}

}  // namespace zorvo::test
