// Coins, the coin magnet, coin groups and the coin box, on a small street.
#include <nlohmann/json.hpp>

#include "gameplay/SaveKeys.h"
#include "gameplay/Taxi_Handler.h"
#include "platform/audio/audio_source.h"
#include "tests/world/world_fixture.h"
#include "world/CoinsBox.h"
#include "world/CoinsCollection.h"

namespace zorvo::test {
namespace {

// The vehicle, at the scene root or under a template root (`under`, as "Templates/").
std::string vehicle(const std::string& under = "") {
  std::string json = R"({"name": "Car", "tag": "Player", "position": [0, 1, -20], "components": [
    {"type": "Rigidbody", "fields": {"use_gravity": false}},
    {"type": "BoxCollider", "fields": {"size": [1.4, 1, 2.6]}},
    {"type": "Taxi_Handler", "fields": {"Coins_Collestion": "@UNDER@Car/Collector"}}],
  "children": [
    {"name": "Collector", "position": [0, 1, 0]},
    {"name": "Catcher", "tag": "Coinss", "position": [0, 0, 0], "components": [
      {"type": "Rigidbody", "fields": {"is_kinematic": true, "use_gravity": false}},
      {"type": "BoxCollider", "fields": {"is_trigger": true, "size": [2, 2, 3]}}]}]})";
  json.replace(json.find("@UNDER@"), 7, under);
  return json;
}

nlohmann::json coin(const std::string& name, zr::Vec3 at) {
  nlohmann::json c = nlohmann::json::parse(R"({"components": [
      {"type": "SphereCollider", "fields": {"is_trigger": true, "radius": 0.5}},
      {"type": "AudioSource"},
      {"type": "CoinsCollection", "fields": {"Particles": "Templates/Burst", "Particle1": "Templates/Glint",
        "coincollect": "synth/coin"}}]})");
  c["name"] = name;
  c["position"] = {at.x, at.y, at.z};
  return c;
}

// The driving screen, effect templates, a coin box, optionally the vehicle, and coins.
std::string street(bool with_vehicle, const std::vector<nlohmann::json>& coins) {
  nlohmann::json scene = nlohmann::json::parse(kDrivingScreen);
  auto& objects = scene["objects"];
  objects.push_back(nlohmann::json::parse(R"({"name": "Templates", "active": false, "children": [
      {"name": "Burst"}, {"name": "Glint"},
      )" + vehicle("Templates/") + "]}"));
  objects.push_back(nlohmann::json::parse(R"({"name": "CoinBox", "components": [{"type": "Text", "fields": {"text": "COINS"}},
      {"type": "CoinsBox", "fields": {"label": "CoinBox"}}]})"));
  if (with_vehicle) objects.push_back(nlohmann::json::parse(vehicle()));
  for (const auto& c : coins) objects.push_back(c);
  return scene.dump();
}

class Coins : public WorldFixture {
 protected:
  zr::Object* car() { return engine.find_with_tag("Player"); }
  // Slides the vehicle to a place and lets physics see it there.
  void drive_to(zr::Vec3 where) {
    car()->set_position(where);
    frames(2);
  }
  void magnet(bool on) { Taxi_Handler::instance()->Magnet_ = on; }
  int copies(const std::string& name) {
    int n = 0;
    for (const auto& root : engine.roots()) n += root->name() == name;
    return n;
  }
  std::string box_text() { return at("CoinBox")->get<zr::Text>()->text; }
};

TEST_F(Coins, FiveCoinsRaiseBothTotalsByAHundredAndLeaveTheBalance) {
  save::write(keys::Coins, 50);
  save::write(keys::Total_Currency, 7);
  std::vector<nlohmann::json> row;
  for (int i = 0; i < 5; ++i) row.push_back(coin("Coin" + std::to_string(i), {0, 1, 4.0f * i}));
  load(street(true, row));
  EXPECT_EQ(box_text(), "0");
  for (int i = 0; i < 5; ++i) drive_to({0, 1, 4.0f * i});
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(shown("Coin" + std::to_string(i))) << i;
  EXPECT_EQ(save::read(keys::Total_Currency), 107);
  EXPECT_EQ(save::read(keys::L_Coins), 100);
  EXPECT_EQ(save::read(keys::Coins), 50);
  EXPECT_EQ(box_text(), "100");
  EXPECT_EQ(copies("Burst"), 5);
  EXPECT_EQ(copies("Glint"), 5);
  // The sound plays on an object that outlives the coins.
  zr::Object* voice = engine.find_path("CoinSound");
  ASSERT_NE(voice, nullptr);
  EXPECT_GT(voice->get<zr::AudioSource>()->one_shots_playing(), 0u);
  // Collected coins stay collected; the effects go after a while.
  drive_to({0, 1, 0});
  EXPECT_EQ(save::read(keys::L_Coins), 100);
  seconds(4);
  EXPECT_EQ(copies("Burst"), 0);
}

// A total already at the top stays there: adding a coin never wraps it negative.
TEST_F(Coins, ACoinAtTheTopOfTheTotalsKeepsThemAtTheTop) {
  save::write(keys::Total_Currency, INT32_MAX);
  save::write(keys::L_Coins, INT32_MAX - 5);
  load(street(true, {coin("Coin0", {0, 1, 0})}));
  drive_to({0, 1, 0});
  EXPECT_FALSE(shown("Coin0"));
  EXPECT_EQ(save::read(keys::Total_Currency), INT32_MAX);
  EXPECT_EQ(save::read(keys::L_Coins), INT32_MAX);
}

TEST_F(Coins, OnlyTheCoinCatcherCollects) {
  load(street(true, {coin("Coin", {0, 1, 0})}));
  // The vehicle's body tagged "Player" touches the coin; its catcher is moved away.
  at("Car/Catcher")->set_local_position({0, 30, 0});
  drive_to({0, 1, 0});
  EXPECT_TRUE(shown("Coin"));
  EXPECT_EQ(save::read(keys::L_Coins), 0);
  EXPECT_EQ(box_text(), "0");
}

TEST_F(Coins, TheMagnetPullsCoinsCloserThanTenUnits) {
  struct Case {
    float distance;
    bool pulled;
  };
  for (const Case c : {Case{10.0f, false}, Case{9.9f, true}, Case{25.0f, false}}) {
    SCOPED_TRACE(c.distance);
    load(street(true, {coin("Coin", {c.distance, 1, -20})}));
    seconds(CoinsCollection::kCollectorAfter + 0.2);
    const zr::Vec3 before = at("Coin")->position();
    magnet(true);
    frames(1);
    const float moved = glm::distance(at("Coin")->position(), before);
    if (c.pulled) {
      EXPECT_NEAR(moved, 70.0f / 60.0f, 0.01f);
      // Towards the collector, above the vehicle.
      EXPECT_LT(glm::distance(at("Coin")->position(), at("Car/Collector")->position()),
                glm::distance(before, at("Car/Collector")->position()));
      frames(30);
      EXPECT_FALSE(shown("Coin"));
    } else {
      EXPECT_EQ(moved, 0.0f);
    }
    engine.unload_scene();
  }
}

TEST_F(Coins, NoPullBeforeTheCollectorIsTakenOrWithTheMagnetOff) {
  load(street(true, {coin("Coin", {5, 1, -20})}));
  magnet(true);
  seconds(CoinsCollection::kCollectorAfter - 0.5);
  EXPECT_EQ(at("Coin")->position(), zr::Vec3(5, 1, -20));
  magnet(false);
  seconds(1);
  EXPECT_EQ(at("Coin")->position(), zr::Vec3(5, 1, -20));
  magnet(true);
  frames(1);
  EXPECT_NE(at("Coin")->position(), zr::Vec3(5, 1, -20));
}

TEST_F(Coins, CoinsMadeBeforeTheVehicleFindItLater) {
  // As in a stunt level: the coins start, and the vehicle comes after their 7 s wait.
  load(street(false, {coin("Near", {4, 1, -20}), coin("Far", {0, 1, 80})}));
  zr::Object* placeholder = engine.create_object("Earlier");
  manager()->Player = placeholder;
  seconds(CoinsCollection::kCollectorAfter + 1);
  // No vehicle: the manager's reference is left alone and no coin counts as in range.
  EXPECT_EQ(manager()->Player.get(), placeholder);
  EXPECT_FALSE(at("Far")->get<CoinsCollection>()->in_range());
  zr::Object* vehicle = engine.instantiate(*engine.find_path("Templates/Car"), zr::Vec3(0, 1, -20), zr::Quat(1, 0, 0, 0));
  frames(2);
  magnet(true);
  seconds(1);
  EXPECT_EQ(at("Far")->position(), zr::Vec3(0, 1, 80));  // 100 units away: never moves
  EXPECT_FALSE(shown("Near"));                             // found the vehicle and flew to it
  EXPECT_EQ(at("Far")->get<CoinsCollection>()->Player_.get(), vehicle);
  EXPECT_EQ(save::read(keys::L_Coins), 20);
}

TEST_F(Coins, ACoinCreatedWithAVehicleHandsItToTheManager) {
  load(street(true, {coin("Coin", {30, 1, 0})}));
  EXPECT_EQ(manager()->Player.get(), car());
  EXPECT_EQ(at("Coin")->get<CoinsCollection>()->Player_.get(), car());
}

TEST_F(Coins, AGroupShowsItsSecondChildEighteenSecondsIn) {
  nlohmann::json group = {{"name", "Group"},
                          {"components", {{{"type", "Level_Coins"}}}},
                          {"children", {{{"name", "Now"}}, {{"name", "Later"}, {"active", false}}}}};
  load(street(true, {group}));
  seconds(Level_Coins::kShowAfter - 0.1);
  EXPECT_FALSE(shown("Group/Later"));
  seconds(0.2);
  EXPECT_TRUE(shown("Group/Later"));
  EXPECT_TRUE(shown("Group/Now"));
}

}  // namespace
}  // namespace zorvo::test
