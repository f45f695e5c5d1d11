// Tuning values come from scene data and are checked against the table's ranges.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/physics/register.h"
#include "platform/scene/scene_file.h"
#include "platform/vehicle/register.h"
#include "platform/vehicle/vehicle_controller.h"

namespace zr {
namespace {

// The tuning text is pasted in unquoted as a JSON value, so callers pass a whole object with its
// braces. The nesting gives the path Rickshaw/Body that the tests look for.
std::string scene_with(const std::string& tuning) {
  return R"({"objects": [{"name": "Rickshaw", "children": [{"name": "Body", "components": [
    {"type": "Rigidbody"}, {"type": "VehicleController", "fields": {"tuning": )" +
         tuning + "}}]}]}]}";
}

// Both sets of component types are registered before a load, since the scene uses a Rigidbody and
// a VehicleController.
struct Tuning : ::testing::Test {
  void SetUp() override {
    register_physics_components();
    register_vehicle_components();
  }
  bool load(const std::string& tuning, std::string* error) {
    return load_scene_text(engine, "scenes/garage_test.json", scene_with(tuning), error);
  }
  Engine engine;
};

TEST_F(Tuning, DefaultsSitInsideTheirRangesAndEveryFieldIsListed) {
  // The check gives a result that tests false when all values are in range, and otherwise carries
  // a text naming the problem.
  EXPECT_FALSE(check_tuning(VehicleTuning{})) << check_tuning(VehicleTuning{}).text;
  std::set<std::string> names;
  for (const TuningField& f : tuning_fields()) {
    EXPECT_LT(f.min, f.max) << f.name;
    // Dereferencing the two strings tests their first character, so an empty unit or meaning
    // fails.
    EXPECT_TRUE(*f.unit && *f.meaning) << f.name;
    EXPECT_TRUE(names.insert(f.name).second) << "listed twice: " << f.name;
  }
  // Every field of the record is in the table (the record is read from the table).
  std::vector<RecordField> fields;
  // Describing the record into a plain list yields its fields without a scene. The names were
  // shown to be unique above, so a field added to the record but not to the table makes the counts
  // differ.
  RecordBuilder<VehicleTuning> b(fields);
  VehicleTuning::describe(b);
  EXPECT_EQ(fields.size(), names.size());
}

TEST_F(Tuning, SceneValuesAreReadAndBadOnesNamed) {
  std::string error;
  ASSERT_TRUE(load(R"({"max_speed": 70, "engine_braking": 1.8, "center_of_mass": [0, -0.3, 0.1]})", &error)) << error;
  auto* vc = engine.find_path("Rickshaw/Body")->get<VehicleController>();
  EXPECT_FLOAT_EQ(vc->tuning.max_speed, 70);
  EXPECT_FLOAT_EQ(vc->tuning.engine_braking, 1.8f);
  EXPECT_FLOAT_EQ(vc->tuning.center_of_mass.z, 0.1f);
  EXPECT_FLOAT_EQ(vc->tuning.grip, VehicleTuning{}.grip) << "unset fields keep their defaults";

  struct Case {
    const char* tuning;
    const char* field;
  };
  // The first four cases hold values outside a range, the last of them in a single component of a
  // vector. Then come a string where a number belongs and a key that the record does not have.
  for (const Case& c : {Case{R"({"max_speed": 400})", "max_speed"}, Case{R"({"engine_braking": 0.3})", "engine_braking"},
                        Case{R"({"steer_time": -1})", "steer_time"}, Case{R"({"center_of_mass": [0, 9, 0]})", "center_of_mass"},
                        Case{R"({"grip": "high"})", "grip"}, Case{R"({"top_speed": 60})", "top_speed"}}) {
    // A new engine and a cleared message keep one case from passing on what an earlier one left
    // behind.
    Engine fresh;
    error.clear();
    EXPECT_FALSE(load_scene_text(fresh, "scenes/garage_test.json", scene_with(c.tuning), &error)) << c.tuning;
    // The message must name the file, the object and the field, so that a wrong value can be found
    // in the scene data.
    EXPECT_NE(error.find("garage_test.json"), std::string::npos) << error;
    EXPECT_NE(error.find("Rickshaw/Body"), std::string::npos) << error;
    EXPECT_NE(error.find(c.field), std::string::npos) << error;
  }
}

// The page the vehicles' values are picked from lists what the code checks.
TEST_F(Tuning, TheTuningPageMatchesTheTable) {
  // The docs folder is looked up beside the assets folder. The variable must be set, as building a
  // string from a null pointer is undefined.
  const char* assets = std::getenv("ZORVO_ASSETS");
  ASSERT_NE(assets, nullptr);
  std::ifstream in(std::string(assets) + "/../docs/vehicle_tuning.md");
  ASSERT_TRUE(in) << "docs/vehicle_tuning.md";
  std::stringstream page;
  page << in.rdbuf();
  for (const TuningField& f : tuning_fields()) {
    char row[160];
    // The match is on exact text, including spaces and the short %g number form, where 70 prints
    // as 70 and 0.5 as 0.5. Changing a name, unit or limit in the table therefore fails here until
    // the page has the same row.
    std::snprintf(row, sizeof row, "| `%s` | %s | %g .. %g |", f.name, f.unit, f.min, f.max);
    EXPECT_NE(page.str().find(row), std::string::npos) << "missing or stale row: " << row;
  }
}

}  // namespace
}  // namespace zr
