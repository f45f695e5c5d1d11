// The rickshaw in the generated city: the walls hold a vehicle driven flat out at them, and
// the autopilot plans along the road graph's lanes and drives them to a zone.
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/physics/box_collider.h"
#include "platform/roads/road_map.h"
#include "platform/scene/assets.h"
#include "tests/autopilot/autopilot_fixture.h"

namespace zr::test {
namespace {

constexpr float kWall = 360;  // the walls' inner faces, from the centre

// The committed city with the fixture town's rickshaw, driving buttons and zone put into it.
std::string city_with_car(Vec3 car, float yaw, Vec3 zone) {
  std::ifstream in(assets_dir() / "city/city.json");
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json scene = nlohmann::json::parse(text.str());
  const nlohmann::json town = nlohmann::json::parse(town_scene());
  for (const auto& o : town["objects"]) {
    const std::string name = o["name"];
    if (name == "Ground" || name == "Blocks") continue;  // the city has its own
    nlohmann::json copy = o;
    if (name == "Car") {
      copy["position"] = {car.x, car.y, car.z};
      copy["rotation"] = {0, yaw, 0};
    }
    if (name == "Zone") copy["position"] = {zone.x, zone.y, zone.z};
    scene["objects"].push_back(copy);
  }
  return scene.dump();
}

class CityDrive : public TownFixture {};

TEST_F(CityDrive, TheWallsStopAVehicleDrivenFlatOutAtThem) {
  // Out from the middle of town along the first streets off the main roads (the main roads
  // themselves end at the landmark squares), and diagonally out from the ring road's corners
  // over the verges.
  struct Case {
    const char* way;
    Vec3 from;
    float yaw;
  };
  const Case cases[] = {
      {"north", {61.75f, 0.5f, 10}, 0},     {"south", {-61.75f, 0.5f, -10}, 180},
      {"east", {10, 0.5f, -61.75f}, 90},    {"west", {-10, 0.5f, 61.75f}, 270},
      {"north-east", {296, 0.5f, 296}, 45}, {"south-east", {296, 0.5f, -296}, 135},
      {"south-west", {-296, 0.5f, -296}, 225}, {"north-west", {-296, 0.5f, 296}, 315},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    load(city_with_car(c.from, c.yaw, Vec3(0, 0, -200)));
    pedal("Gas")->pressing = true;
    float top_speed = 0, farthest = 0;
    double stopped_for = 0;
    for (int i = 0; i < 60 * 60 && stopped_for < 1.0; ++i) {
      frames(1);
      // The body's centre: the origin sits under the floor, so a rickshaw flipped up against
      // a wall has its origin past the face without having gone through.
      const Vec3 p = car()->position() + car()->rotation() * car()->get<BoxCollider>()->center;
      top_speed = std::max(top_speed, speed());
      farthest = std::max({farthest, std::fabs(p.x), std::fabs(p.z)});
      stopped_for = speed() < 0.5f && farthest > 320 ? stopped_for + 1.0 / 60 : 0;
      ASSERT_LT(std::max(std::fabs(p.x), std::fabs(p.z)), kWall) << "through the wall at " << p.x << ", " << p.z;
      ASSERT_GT(p.y, -1.0f) << "fell out of the world";
    }
    EXPECT_GT(top_speed, 12.0f) << "it was driven flat out";
    EXPECT_GT(farthest, kWall - 6) << "it reached the wall (and nothing stopped it before)";
    EXPECT_GE(stopped_for, 1.0) << "it stands at the wall";
  }
}

TEST_F(CityDrive, TheAutopilotDrivesTheLanesToTheZone) {
  // From the rickshaw stand to the temple gate, as in the first career fare.
  const Vec3 zone(-4.25f, 0, 172);
  load(city_with_car(Vec3(1.75f, 0.5f, -40), 0, zone));
  const RoadGraph* roads = RoadMap::of(engine);
  ASSERT_NE(roads, nullptr) << "the city names its road graph";
  Autopilot pilot(engine);
  float worst_off_lane = 0;
  const double took = drive_until(
      pilot,
      [&] {
        if (auto on = roads->nearest(car()->position()); on && glm::distance(car()->position(), zone) > 12)
          worst_off_lane = std::max(worst_off_lane, on->offset);
        return pilot.phase() == Autopilot::Phase::Parked && Autopilot::inside_zone(*this->zone(), car()->position(), 0);
      },
      60);
  ASSERT_GT(took, 0) << "never parked in the zone";
  EXPECT_GT(pilot.road_plans(), 0);
  EXPECT_EQ(pilot.failed_plans(), 0);
  // The route is lane points: each lies on a lane's centre line.
  for (size_t i = 1; i + 1 < pilot.route().size(); ++i) EXPECT_LT(roads->nearest(pilot.route()[i])->offset, 0.05f);
  EXPECT_LT(worst_off_lane, 3.0f) << "it kept to the lanes until the stop";
  EXPECT_LT(took, 30) << "212 m of street";
}

}  // namespace
}  // namespace zr::test
