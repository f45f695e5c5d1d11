// Scene input that is legal JSON but hostile in size: very deep trees, very deep values,
// huge strings. Each gives one short error line naming the file, object and field, and
// never a crash.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/json_limits.h"
#include "platform/scene/scene_file.h"
#include "tests/core/recorder.h"

namespace zr::test {
namespace {

// The first loop opens each object with its children list and the second closes them in reverse,
// so every object holds just one child. A depth of 2 gives two objects named N, one inside the
// other. The JSON itself nests two levels per object plus two for the outer wrapper.
std::string nested_objects(int depth) {
  std::string s = R"({"objects": [)";
  for (int i = 0; i < depth; ++i) s += R"({"name": "N", "children": [)";
  for (int i = 0; i < depth; ++i) s += "]}";
  return s + "]}";
}

std::string nested_value(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// The value is pasted in as raw JSON, so a caller that wants a string must add the quotes itself.
std::string with_count(const std::string& value) {
  return R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "fields": {"count": )" + value + "}}]}]}";
}

class SceneLimits : public ::testing::Test {
 protected:
  // Scenes name components by type, so Recorder must be registered before a load can reach its
  // count field.
  void SetUp() override { Registry::global().add<Recorder>(); }
  bool load(const std::string& text, std::string* error) { return load_scene_text(engine, "scenes/test.json", text, error); }
  Engine engine;
};

struct LimitCase {
  std::string name;
  std::string text;
  std::vector<std::string> expected;  // parts of the one error line
};

// The cases stop at different stages. 257 nested objects make 2 + 2 * 257 = 516 JSON levels, under
// the limit of 1024, so the object cap has to catch them. A value 1000 deep sits inside 6 levels
// of scene, 1006 in all, so it parses and fails on its type instead.
TEST_F(SceneLimits, HostileSizesGiveOneShortError) {
  const std::string huge(1 << 20, 'x');
  const LimitCase cases[] = {
      {"objects_20000_deep", nested_objects(20000), {"scenes/test.json", "nested deeper than 1024 levels", "line 1"}},
      {"objects_past_the_cap", nested_objects(kMaxObjectDepth + 1),
       {"scenes/test.json", "object 'N/N/N", "objects nest deeper than 256 levels"}},
      {"value_100000_deep", with_count(nested_value(100000)), {"scenes/test.json", "nested deeper than 1024 levels"}},
      {"value_deep_but_legal", with_count(nested_value(1000)), {"object 'A'", "field 'count'", "expected an integer, got [[[["}},
      {"megabyte_string_value", with_count("\"" + huge + "\""), {"field 'count'", "expected an integer, got \"xxxx", "bytes)"}},
      {"megabyte_key", R"({"objects": [{"name": "A", ")" + huge + R"(": 1}]})", {"object 'A'", "unknown key 'xxxx", "bytes)"}},
      {"megabyte_component", R"({"objects": [{"name": "A", "components": [{"type": ")" + huge + R"("}]}]})",
       {"unknown component 'xxxx"}},
      {"number_past_a_double", with_count("1e999"), {"scenes/test.json", "number overflow"}},
      {"megabyte_template", R"({"objects": [{"name": "A", "from": "@)" + huge + R"("}]})", {"no template '@xxxx"}},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(load(c.text, &error));
    for (const auto& part : c.expected) EXPECT_NE(error.find(part), std::string::npos) << error.substr(0, 400);
    // The inputs run to a megabyte, so this bound holds only if the message shortens the text it
    // quotes.
    EXPECT_LT(error.size(), 600u) << error.substr(0, 400);
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

TEST_F(SceneLimits, TreesUpToTheCapLoad) {
  std::string error;
  ASSERT_TRUE(load(nested_objects(kMaxObjectDepth), &error)) << error;
  Object* o = engine.find_path("N");
  int depth = 0;
  while (o) {
    ++depth;
    // Each object has at most one child, so following the first child visits the whole tree.
    o = o->child_count() ? o->child(0) : nullptr;
  }
  EXPECT_EQ(depth, kMaxObjectDepth);
}

TEST(JsonLimits, DepthIsCountedOutsideStringsOnly) {
  EXPECT_EQ(json_too_deep("[[[]]]", 3), std::nullopt);
  EXPECT_NE(json_too_deep("[[[[]]]]", 3), std::nullopt);
  EXPECT_EQ(json_too_deep(R"(["[[[[[[", "\"[[[[[["])", 3), std::nullopt) << "brackets and escaped quotes in strings";
  // The first line closes all it opens, so the count is back at 0. On the second line the brace is
  // level 1, the bracket at column 7 level 2, and the one at column 8 passes the limit.
  EXPECT_EQ(json_too_deep("{\"a\": [1]}\n{\"b\": [[[[", 2).value_or(""), "nested deeper than 2 levels at line 2, column 8");
}

}  // namespace
}  // namespace zr::test
