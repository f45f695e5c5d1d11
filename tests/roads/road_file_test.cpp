/*
 * Exercises the road file parser from both sides: broken texts must give no graph and an error
 * that points at the fault, and a good text must fill in defaults and honour overrides. The broken
 * cases run through one table and one loop, most of them built by a helper that wraps a segment or
 * place list in otherwise valid surroundings. The good text goes through the shared fixture, and
 * the last test goes through the loader that reads from disk.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/roads/road_fixtures.h"

namespace zr {
namespace {

// A valid file with one piece swapped in, so each case shows exactly one mistake.
std::string with(const std::string& segments, const std::string& places = "[]") {
  // The cases lean on these values: A and C share a position, so a segment between them has zero
  // length; A to B is 60 m, so a crossing at 75 lies beyond its end; Market is the sole district,
  // so another name is unknown.
  return R"({"districts": [{"name": "Market", "colour": "#e0a030", "area": [[-50, -50], [50, -50], [50, 50], [-50, 50]]}],
    "nodes": [{"id": "A", "position": [0, 0, 0]}, {"id": "B", "position": [0, 0, 60]}, {"id": "C", "position": [0, 0, 0]}],
    "segments": )" + segments + R"(, "places": )" + places + "}";
}

TEST(RoadFile, BrokenFilesNameTheFileTheElementAndTheFault) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> says;  // every one appears in the error
  };
  // A plain lane count applies to each direction of a two-way road: 2 lanes make 4 x 3.5 = 14 m,
  // more than the 12 m given. A segment without an id is named by its position in the list, as #1.
  // Cases whose fault is in the districts, the nodes or the JSON itself spell out the whole text.
  // 3e8913 is well-formed JSON syntax but exceeds the range of a double, so it is expected to be
  // reported as invalid JSON.
  const Case cases[] = {
      {"missing node", with(R"([{"id": "AB", "from": "A", "to": "Q"}])"), {"segment \"AB\"", "\"to\"", "node \"Q\""}},
      {"lanes wider than the road", with(R"([{"id": "AB", "from": "A", "to": "B", "lanes": 2, "width": 12}])"),
       {"segment \"AB\"", "width", "narrower than its lanes", "4 x 3.5"}},
      {"duplicate place name",
       with(R"([{"id": "AB", "from": "A", "to": "B"}])",
            R"([{"name": "the market", "kind": "landmark", "position": [1, 0, 1]},
                {"name": "the market", "kind": "pickup", "position": [2, 0, 2]}])"),
       {"place \"the market\"", "used by another place"}},
      {"unknown district",
       with(R"([{"id": "AB", "from": "A", "to": "B"}])",
            R"([{"name": "the temple", "kind": "landmark", "position": [1, 0, 1], "district": "Temple Town"}])"),
       {"place \"the temple\"", "district \"Temple Town\""}},
      {"zero length", with(R"([{"id": "AC", "from": "A", "to": "C"}])"), {"segment \"AC\"", "zero length"}},
      {"loop on one node", with(R"([{"id": "AA", "from": "A", "to": "A"}])"), {"segment \"AA\"", "zero length"}},
      {"one-way with lanes back", with(R"([{"id": "AB", "from": "A", "to": "B", "one_way": true, "lanes": [1, 1]}])"),
       {"segment \"AB\"", "one-way"}},
      {"no lanes", with(R"([{"id": "AB", "from": "A", "to": "B", "lanes": 0}])"), {"segment \"AB\"", "without a lane"}},
      {"crossing off the segment", with(R"([{"id": "AB", "from": "A", "to": "B", "crossings": [{"at": 75}]}])"),
       {"segment \"AB\" crossing", "\"at\"", "75"}},
      {"duplicate segment", with(R"([{"id": "AB", "from": "A", "to": "B"}, {"id": "AB", "from": "B", "to": "A"}])"),
       {"segment \"AB\"", "twice"}},
      {"misspelt field", with(R"([{"id": "AB", "from": "A", "to": "B", "lane": 2}])"), {"segment \"AB\"", "\"lane\""}},
      {"bad kind", with("[]", R"([{"name": "the pond", "kind": "lake", "position": [1, 0, 1]}])"),
       {"place \"the pond\"", "\"lake\""}},
      {"text for a number", with(R"([{"id": "AB", "from": "A", "to": "B", "width": "wide"}])"),
       {"segment \"AB\"", "\"width\"", "number"}},
      {"negative pavement", with(R"([{"id": "AB", "from": "A", "to": "B", "pavement": -1}])"),
       {"segment \"AB\"", "pavement"}},
      {"segment without an id", with(R"([{"from": "A", "to": "B"}])"), {"segment #1", "\"id\""}},
      {"bad colour",
       R"({"districts": [{"name": "Docks", "colour": "blue", "area": [[0, 0], [1, 0], [0, 1]]}]})",
       {"district \"Docks\"", "colour"}},
      {"short area", R"({"districts": [{"name": "Docks", "area": [[0, 0], [1, 0]]}]})", {"district \"Docks\"", "area"}},
      {"node twice", R"({"nodes": [{"id": "A", "position": [0, 0, 0]}, {"id": "A", "position": [1, 0, 0]}]})",
       {"node \"A\"", "twice"}},
      {"position of two numbers", R"({"nodes": [{"id": "A", "position": [0, 0]}]})", {"node \"A\"", "position"}},
      {"nodes not a list", R"({"nodes": {"id": "A"}})", {"\"nodes\"", "array"}},
      {"not JSON", R"({"nodes": [)", {"not valid JSON"}},
      {"number too large for a double", R"({"nodes": [{"id": "A", "position": [3e8913, 0, 0]}]})", {"not valid JSON"}},
      {"not an object", "[1, 2]", {"JSON object"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoadLoadResult r = parse_road_graph(c.text, "town.roads.json");
    EXPECT_FALSE(r.graph);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test: the message must open with the name passed to the parser.
    EXPECT_EQ(r.error.rfind("town.roads.json: ", 0), 0u) << r.error;
    // The fragments may appear in any order, which leaves the wording around them free to change.
    for (const auto& s : c.says) EXPECT_NE(r.error.find(s), std::string::npos) << "missing '" << s << "' in: " << r.error;
  }
}

TEST(RoadFile, DefaultsAndOverrides) {
  // AB leaves out lanes, widths and pavement to take the defaults, while BA sets its own.
  RoadGraph g = road_fixtures::graph(R"({
    "version": 1, "traffic_side": "left",
    "defaults": {"lane_width": 3, "pavement_width": 2, "crossing_width": 4},
    "nodes": [{"id": "A", "position": [0, 0, 0], "crossing": true}, {"id": "B", "position": [0, 0, 60]}],
    "segments": [{"id": "AB", "road": "Mill Road", "from": "A", "to": "B", "crossings": [{"at": 30}]},
                 {"id": "BA", "from": "B", "to": "A", "one_way": true, "lanes": 2, "lane_width": 3.5, "width": 9, "pavement": [1, 0]}]})");
  // The fixture returns an empty graph when parsing fails, so this must stop the test before the
  // segments are indexed.
  ASSERT_EQ(g.segments.size(), 2u);
  const RoadSegment& ab = g.segments[0];
  EXPECT_EQ(g.traffic_side, RoadGraph::Side::Left);
  EXPECT_EQ(ab.road, "Mill Road");
  EXPECT_EQ(ab.lanes_forward, 1);
  EXPECT_EQ(ab.lanes_backward, 1);
  // Two lanes of the default 3 m: 2 x 3 = 6.
  EXPECT_FLOAT_EQ(ab.width, 6);  // the lanes' width when not given
  EXPECT_FLOAT_EQ(ab.pavement_left, 2);
  ASSERT_EQ(ab.crossings.size(), 1u);
  // The crossing gives only its place along the road, so its width comes from crossing_width.
  EXPECT_FLOAT_EQ(ab.crossings[0].width, 4);
  EXPECT_FLOAT_EQ(ab.length, 60);
  EXPECT_TRUE(g.nodes[0].crossing);
  const RoadSegment& ba = g.segments[1];
  // On a one-way road the plain count covers the forward direction alone, so 2 means 2 and 0, not
  // 2 each way.
  EXPECT_EQ(ba.lanes_forward, 2);
  EXPECT_EQ(ba.lanes_backward, 0);
  // A pavement pair is read as left, then right.
  EXPECT_FLOAT_EQ(ba.pavement_left, 1);
  EXPECT_FLOAT_EQ(ba.pavement_right, 0);
  // A node lists the segments that end at it as well as those that start there: AB leaves A and BA
  // arrives.
  EXPECT_EQ(g.nodes[0].segments.size(), 2u);
}

TEST(RoadFile, MissingFileSaysSo) {
  RoadLoadResult r = load_road_graph("/nonexistent/none.roads.json");
  EXPECT_FALSE(r.graph);
  // Here the path itself takes the place of the name in front of the message.
  EXPECT_NE(r.error.find("/nonexistent/none.roads.json: cannot read"), std::string::npos) << r.error;
}

}  // namespace
}  // namespace zr
