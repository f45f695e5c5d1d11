// The contact tracker: which partners it pairs with, the set it keeps, and disabling it.
#include <vector>

#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "tests/traffic/event_kit_fixture.h"
#include "traffic/xCollider.h"

namespace zorvo::test {
namespace {

// A static trigger zone with a tracker, and movers (kinematic boxes) parked far away.
std::string zone_scene(const std::string& zone_fields) {
  // Kinematic bodies move only when a test sets their position. The zone spans x -2 to 2, so
  // parking from 50 on keeps them clear of it. Crate has the Player tag but no tracker, which
  // shows that a matching tag alone makes no pair.
  auto mover = [](const char* name, const char* tag, bool tracker, double x) {
    return std::string(R"({"name": ")") + name + R"(", "tag": ")" + tag + R"(", "position": [)" +
           std::to_string(x) + R"(, 0, 0], "components": [{"type": "Rigidbody", "fields": {"is_kinematic": true}},
        {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}})" +
           (tracker ? R"(, {"type": "xCollider"})" : "") + "]}";
  };
  return R"({"objects": [
    {"name": "Zone", "components": [{"type": "BoxCollider", "fields": {"is_trigger": true, "size": [4, 4, 4]}},
      {"type": "xCollider", "fields": )" +
         zone_fields + R"(}]},)" + mover("Car", "Player", true, 50) + "," + mover("Van", "Traffic", true, 60) + "," +
         mover("Crate", "Player", false, 70) + "]}";
}

class ContactKit : public EventKitTest {
 protected:
  // The scene goes while `heard` is still alive: unloading tells the listeners.
  void TearDown() override { engine.unload_scene(); }
  // The listener is added before the first frame, so no arrival can go unheard. It writes the
  // partner's name with + for an arrival and - for a departure, which lets the tests compare both
  // the order and the number of events.
  void setup(const std::string& zone_fields) {
    load(zone_scene(zone_fields));
    zone = obj("Zone")->get<xCollider>();
    zone->onCollider.push_back([this](xCollider* other, bool arrived) {
      heard.push_back(other->object().name() + (arrived ? "+" : "-"));
    });
    frames(1);
  }
  void move(const char* name, float x) {
    obj(name)->set_position(zr::Vec3(x, 0, 0));
    frames(2);
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& h : zone->list) out.push_back(h->object().name());
    return out;
  }
  xCollider* zone = nullptr;
  std::vector<std::string> heard;
};

struct FilterCase {
  const char* name;
  const char* fields;
  std::vector<std::string> inside;  // after Car, Van and Crate all drove in
};

class Filter : public ContactKit, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(Filter, PairsOnlyWithMatchingTrackers) {
  setup(GetParam().fields);
  move("Car", 0);
  move("Van", 0.5f);
  move("Crate", -0.5f);
  EXPECT_EQ(names(), GetParam().inside);
  std::vector<std::string> arrivals;
  // The log must match exactly: a partner the filter turns away may neither enter the list nor
  // cause an event.
  for (const auto& n : GetParam().inside) arrivals.push_back(n + "+");
  EXPECT_EQ(heard, arrivals);
}

// Name and tag filters are joined by or: Van passes by name and Car by tag. Filtering on Player
// alone yields Car and not Crate, which has no tracker.
INSTANTIATE_TEST_SUITE_P(
    Table, Filter,
    ::testing::Values(FilterCase{"no_filter_takes_every_tracker", "{}", {"Car", "Van"}},
                      FilterCase{"by_name", R"({"otherName": ["Van"]})", {"Van"}},
                      FilterCase{"by_tag", R"({"otherTag": ["Player"]})", {"Car"}},
                      FilterCase{"name_or_tag", R"({"otherName": ["Van"], "otherTag": ["Player"]})", {"Car", "Van"}},
                      FilterCase{"case_sensitive", R"({"otherName": ["van"], "otherTag": ["player"]})", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactKit, ArrivalsAndDeparturesAreToldOnce) {
  setup("{}");
  move("Car", 0);
  move("Van", 0);
  move("Car", 50);
  EXPECT_EQ(names(), std::vector<std::string>{"Van"});
  EXPECT_EQ(heard, (std::vector<std::string>{"Car+", "Van+", "Car-"}));
  // The target follows the latest partner to arrive or leave, so it is Car although Car has gone
  // and Van is still inside.
  EXPECT_EQ(zone->targetOther.get(), obj("Car")->get<xCollider>());
  // Both sides keep the pair.
  EXPECT_TRUE(obj("Van")->get<xCollider>()->in_contact(zone));
  EXPECT_FALSE(obj("Car")->get<xCollider>()->in_contact(zone));
}

TEST_F(ContactKit, SecondColliderOfOnePartnerAddsNothingAndFirstExitRemoves) {
  setup("{}");
  // A second box on the car itself, sticking out in front.
  auto* nose = obj("Car")->add<zr::BoxCollider>();
  nose->size = zr::Vec3(1);
  nose->center = zr::Vec3(2, 0, 0);
  nose->refresh();
  move("Car", -3.2f);  // only the nose touches
  EXPECT_EQ(heard, std::vector<std::string>{"Car+"});
  move("Car", -1.0f);  // both touch
  EXPECT_EQ(heard, std::vector<std::string>{"Car+"});
  move("Car", 1.2f);   // the body still touches, the nose has left
  EXPECT_EQ(heard, (std::vector<std::string>{"Car+", "Car-"}));
  EXPECT_TRUE(names().empty());
}

TEST_F(ContactKit, ExitOfAnUnknownPartnerOnlyUpdatesTheTarget) {
  setup("{}");
  move("Car", 0);
  // Calls the handler directly for Van, which is parked at 60 and never arrived. The set and the
  // listeners are left alone, but the target still changes.
  zone->on_trigger_exit(*obj("Van")->get<zr::BoxCollider>());
  EXPECT_EQ(names(), std::vector<std::string>{"Car"});
  EXPECT_EQ(heard, std::vector<std::string>{"Car+"});
  EXPECT_EQ(zone->targetOther.get(), obj("Van")->get<xCollider>());
}

TEST_F(ContactKit, DisablingEmptiesBothSides) {
  setup("{}");
  move("Car", 0);
  move("Van", 0);
  std::vector<std::string> car_heard;
  obj("Car")->get<xCollider>()->onCollider.push_back(
      [&](xCollider* other, bool arrived) { car_heard.push_back(other->object().name() + (arrived ? "+" : "-")); });
  // Disabling ends each pair from both sides: the zone reports its partners in order of arrival,
  // and the car hears that the zone is gone.
  zone->set_enabled(false);
  EXPECT_TRUE(names().empty());
  EXPECT_EQ(heard, (std::vector<std::string>{"Car+", "Van+", "Car-", "Van-"}));
  EXPECT_EQ(car_heard, std::vector<std::string>{"Zone-"});
  EXPECT_FALSE(obj("Van")->get<xCollider>()->in_contact(zone));
}

TEST_F(ContactKit, DestroyedPartnerNoLongerCounts) {
  setup("{}");
  move("Car", 0);
  engine.destroy(obj("Car"));
  frames(2);
  EXPECT_TRUE(names().empty()) << "the engine ends the contact as the car goes";
  zone->set_enabled(false);  // nothing left to tell; no crash
  EXPECT_EQ(heard, (std::vector<std::string>{"Car+", "Car-"}));
}

}  // namespace
}  // namespace zorvo::test
