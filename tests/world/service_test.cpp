// Oil-change and service stations: entry, the cut scene that calls clean, the release, the
// closed time, and the fare set up in one career level.
#include <nlohmann/json.hpp>

#include "gameplay/SaveKeys.h"
#include "platform/anim/animator.h"
#include "platform/physics/rigidbody.h"
#include "tests/world/world_fixture.h"
#include "world/service_station.h"

namespace zorvo::test {
namespace {

// A station at x whose parking spot lies just outside its trigger, and its cut scene with a
// mechanic that calls the station's clean when it has played.
void add_station(nlohmann::json& objects, const std::string& name, const std::string& type, float x) {
  // served_state and given_back look the cut scene up by this same suffix, so the two must change
  // together.
  const std::string cut = name + "Cut";
  // The scene lies inactive until a vehicle enters. Its 5 s length is the base of the waits in the
  // tests below.
  nlohmann::json scene = nlohmann::json::parse(R"({"active": false, "components": [{"type": "StationCutscene", "fields": {"duration": 5}}]})");
  scene["name"] = cut;
  // The call goes to the component named by type, which lets one builder serve both kinds of
  // station. The outer braces make a list that holds a single call.
  scene["components"][0]["fields"]["onEnd"] = {{{"target", name}, {"component", type}, {"op", "clean"}}};
  scene["components"][0]["fields"]["figure"] = "Mechanic";
  // The trigger reaches 2 from the station's centre and the parking spot is at z 4. A parked car
  // 2.6 long begins at z 2.7, so it stands clear of the trigger and its release is not a new
  // entry.
  nlohmann::json stop = nlohmann::json::parse(R"({"components": [{"type": "BoxCollider", "fields": {"is_trigger": true, "size": [4, 3, 4]}}],
      "children": [{"name": "Glow"}, {"name": "Col"}, {"name": "ParkAt", "position": [0, 0.6, 4], "rotation": [0, 180, 0]}]})");
  stop["name"] = name;
  stop["position"] = {x, 0, 0};
  stop["components"].push_back({{"type", type},
                                {"fields", {{"cutscene", cut}, {"particles", name + "/Glow"}, {"pos", name + "/ParkAt"}, {"col", name + "/Col"}}}});
  objects.push_back(scene);
  objects.push_back(stop);
}

// Adds to a parsed copy of the driving screen, so the shared text stays as it is for other tests.
// The car and the crate have gravity off because there is no ground to hold them at their height.
std::string forecourt() {
  nlohmann::json scene = nlohmann::json::parse(kDrivingScreen);
  auto& objects = scene["objects"];
  // One fare per level record, so every career level has a pick-up place.
  auto& mgr = objects[0]["components"][0]["fields"];
  // The zone templates stand under an inactive root. The fare tests expect exactly one zone or
  // none by tag, so a template must not turn up in those searches.
  mgr["PickCollider"] = "Templates/PickZone";
  mgr["DropCollider"] = "Templates/DropZone";
  nlohmann::json levels = nlohmann::json::array();
  // Ten records give indexes 0 to 9, which covers levels 3 and 8 used below.
  for (int i = 0; i < 10; ++i)
    levels.push_back({{"Name", "L" + std::to_string(i)}, {"Timer", 300}, {"PickPoint", {"Places/Pick"}},
                      {"DropPoint", {"Places/Drop"}}, {"LevelDescription", {"pick up"}}, {"DropDescription", {"drop"}}});
  mgr["_levelHandler"] = levels;
  objects.push_back(nlohmann::json::parse(R"({"name": "Templates", "active": false, "children": [
      {"name": "PickZone", "tag": "PickPoint"}, {"name": "DropZone", "tag": "DropPoint"}]})"));
  objects.push_back(nlohmann::json::parse(R"({"name": "Places", "children": [
      {"name": "Pick", "position": [50, 0, 0]}, {"name": "Drop", "position": [-50, 0, 0]}]})"));
  objects.push_back(nlohmann::json::parse(R"({"name": "Mechanic", "tag": "Target", "components": [
      {"type": "Animator", "fields": {"controller": "animators/mechanic.json"}}]})"));
  // The stations are 30 apart with triggers 4 wide: one spans x -2 to 2, the other 28 to 32, so a
  // car at one never touches the other.
  add_station(objects, "Oil", "OIL_CHANGE", 0);
  add_station(objects, "Service", "service_station", 30);
  objects.push_back(nlohmann::json::parse(R"({"name": "Car", "tag": "Player", "position": [0, 0.6, -20], "components": [
      {"type": "Rigidbody", "fields": {"use_gravity": false}}, {"type": "BoxCollider", "fields": {"size": [1.4, 1, 2.6]}}]})"));
  objects.push_back(nlohmann::json::parse(R"({"name": "Crate", "position": [10, 0.6, -20], "components": [
      {"type": "Rigidbody", "fields": {"use_gravity": false}}, {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}]})"));
  return scene.dump();
}

class Service : public WorldFixture {
 protected:
  // Mode and level are saved before the load, so that the scene starts up with them. Writing them
  // afterwards would come too late for the fare made at start.
  void start(int mode = 0, int level = 0) {
    save::write(keys::Mode, mode);
    save::write(keys::CurrentLevel, level);
    load(forecourt());
    frames(3);  // a career level puts its first pick-up zone out a frame after start
  }
  // The argument names a place, and the body moved is always Car. With "Crate" the car lands on
  // the crate's spot at x 10, z -20, outside both triggers.
  void drive_in(const char* station) {
    at("Car")->set_position(at(station)->position());
    frames(2);
  }
  bool held() { return at("Car")->get<zr::Rigidbody>()->is_kinematic; }
  // Wants every sign of a stop at once: cut scene on, both markers off, camera and controls off,
  // and the vehicle held by physics.
  bool served_state(const std::string& s) {
    return shown(s + "Cut") && !shown(s + "/Glow") && !shown(s + "/Col") && !shown("Camera") && !shown("Canvas/Controls") &&
           held();
  }
  // This says nothing of the markers. After a release the player is free while the station is
  // still closed, so given_back can hold when open does not.
  bool given_back(const std::string& s) { return !shown(s + "Cut") && shown("Camera") && shown("Canvas/Controls") && !held(); }
  bool open(const std::string& s) { return shown(s + "/Glow") && shown(s + "/Col"); }
};

TEST_F(Service, EntryParksThePlayerAndPlaysTheCutScene) {
  start();
  drive_in("Crate");  // not the player: nothing
  at("Crate")->set_position(at("Oil")->position());
  frames(2);
  EXPECT_TRUE(open("Oil"));
  EXPECT_TRUE(shown("Camera"));

  drive_in("Oil");
  EXPECT_TRUE(served_state("Oil"));
  const zr::Object* spot = at("Oil/ParkAt");
  EXPECT_NEAR(glm::distance(at("Car")->position(), spot->position()), 0.0f, 1e-4);
  // A quaternion and its negative are the same turn, so the absolute value is compared with 1.
  EXPECT_NEAR(std::abs(glm::dot(at("Car")->rotation(), spot->rotation())), 1.0f, 1e-4);
}

TEST_F(Service, TheOilChangeGivesTheVehicleBackWhenItsCutSceneEnds) {
  start();
  drive_in("Oil");
  // The two checks bracket the 5 s cut scene: at 4.9 s the vehicle is still held, at 5.1 s it is
  // free.
  seconds(4.9);
  EXPECT_TRUE(served_state("Oil"));
  EXPECT_TRUE(at("Mechanic")->get<zr::Animator>()->enabled());
  seconds(0.2);
  EXPECT_TRUE(given_back("Oil"));
  EXPECT_FALSE(at("Mechanic")->get<zr::Animator>()->enabled());
  // Released outside the trigger: the station does not catch it again, and opens 12 s on.
  seconds(11.8);
  // About 16.9 s after entry, just short of 5 s of scene plus 12 s closed. The next 0.3 s goes
  // past that.
  EXPECT_FALSE(open("Oil"));
  EXPECT_TRUE(given_back("Oil"));
  seconds(0.3);
  EXPECT_TRUE(open("Oil"));
  EXPECT_TRUE(given_back("Oil"));
  // The rickshaw drives away free.
  at("Car")->get<zr::Rigidbody>()->set_velocity({0, 0, 8});
  const zr::Vec3 from = at("Car")->position();
  seconds(1);
  // Most of the 8 m that the set speed would cover in a second. A body still kinematic would not
  // have moved off like this.
  EXPECT_GT(at("Car")->position().z - from.z, 5.0f);
  EXPECT_TRUE(given_back("Oil"));
}

TEST_F(Service, TheServiceStationReleasesTenSecondsAfterClean) {
  start();
  drive_in("Service");
  // The cut scene takes 5 s and the release comes 10 s after it, so 14.9 s is the last moment
  // before and 15.1 s just after.
  seconds(5 + 9.9);
  EXPECT_TRUE(served_state("Service"));
  seconds(0.2);
  EXPECT_TRUE(given_back("Service"));
  EXPECT_FALSE(open("Service"));
  // The closed time runs from the release, not from the entry: 27.2 s in all, against 5 + 10 + 12
  // = 27.
  seconds(12.1);
  EXPECT_TRUE(open("Service"));
  // Every visit plays the scene again and calls clean again.
  EXPECT_FALSE(at("Mechanic")->get<zr::Animator>()->enabled());
  drive_in("Service");
  EXPECT_TRUE(served_state("Service"));
  EXPECT_TRUE(at("Mechanic")->get<zr::Animator>()->enabled()) << "the mechanic works again";
  seconds(15.1);
  EXPECT_TRUE(given_back("Service"));
}

TEST_F(Service, TheVisitSetsUpTheNextFareOnlyInItsCareerLevel) {
  struct Case {
    const char* station;
    int mode, level;
    bool next_fare;
  };
  // Each station has one level, and only in mode 0: 8 for the oil change, 3 for the service
  // station. The other cases swap the levels or keep the right level in another mode.
  for (const Case c : {Case{"Oil", 0, 8, true}, Case{"Oil", 0, 3, false}, Case{"Service", 0, 3, true},
                       Case{"Service", 0, 8, false}, Case{"Oil", 1, 8, false}, Case{"Service", 2, 3, false}}) {
    SCOPED_TRACE(std::string(c.station) + " mode " + std::to_string(c.mode) + " level " + std::to_string(c.level));
    start(c.mode, c.level);
    // The fare's pick-up zone, waiting (career levels make it at start).
    if (engine.find_all_with_tag("PickPoint").empty()) engine.instantiate(*at("Templates/PickZone"));
    frames(1);
    ASSERT_EQ(engine.find_all_with_tag("PickPoint").size(), 1u);
    // The number of zones is one in either outcome, so counting cannot show a new fare. The handle
    // goes false when the old zone is destroyed, and that tells a fresh zone from the one that was
    // waiting.
    zr::Handle<zr::Object> waiting(engine.find_with_tag("PickPoint"));
    drive_in(c.station);
    // Covers the longer visit, 5 s of scene and 10 s to the release, so one wait does for both
    // stations.
    seconds(16);
    EXPECT_TRUE(given_back(c.station));
    EXPECT_EQ(!waiting, c.next_fare) << "the waiting zone was set up afresh";
    EXPECT_EQ(engine.find_all_with_tag("PickPoint").size(), 1u) << "never two pick-up zones";
    // Leaves no scene loaded, so the next case does not find cars, stations or zones of this one.
    engine.unload_scene();
  }
}

TEST_F(Service, NoNextFareWhileAPassengerIsAboard) {
  // Level 8 is where the oil change would set up a fare, so only the passenger can be what holds
  // it back here.
  start(0, 8);
  // The zone made at start is taken away, because with a passenger aboard only a drop-off zone
  // should be out.
  for (zr::Object* z : engine.find_all_with_tag("PickPoint")) engine.destroy_immediate(z);
  engine.instantiate(*at("Templates/DropZone"));  // a fare aboard heads for its drop-off
  frames(1);
  drive_in("Oil");
  seconds(6);
  EXPECT_TRUE(given_back("Oil"));
  EXPECT_TRUE(engine.find_all_with_tag("PickPoint").empty());
  EXPECT_EQ(engine.find_all_with_tag("DropPoint").size(), 1u);
}

}  // namespace
}  // namespace zorvo::test
