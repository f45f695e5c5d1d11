#pragma once
// Small road graphs written as files, for the road tests.
#include <string>

#include <gtest/gtest.h>

#include "platform/roads/road_graph.h"

namespace zr::road_fixtures {

// Parses a graph that must load; the test fails with the loader's message otherwise.
inline RoadGraph graph(const std::string& text) {
  RoadLoadResult r = parse_road_graph(text, "fixture.roads.json");
  EXPECT_TRUE(r.graph) << r.error;
  return r.graph ? std::move(*r.graph) : RoadGraph{};
}

// One straight two-way street, 100 m long, from (0,0,0) heading `to`.
inline std::string street(const char* to = "[0, 0, 100]", const char* side = "right") {
  return std::string(R"({"traffic_side": ")") + side + R"(",
    "nodes": [{"id": "A", "position": [0, 0, 0]}, {"id": "B", "position": )" + to + R"(}],
    "segments": [{"id": "AB", "from": "A", "to": "B"}]})";
}

// A 100 m square of one-way streets running N0 -> N1 -> N2 -> N3 -> N0 (clockwise seen
// from above), 7 m wide with one lane.
inline const char* kOneWaySquare = R"({
  "nodes": [{"id": "N0", "position": [0, 0, 0]}, {"id": "N1", "position": [0, 0, 100]},
            {"id": "N2", "position": [100, 0, 100]}, {"id": "N3", "position": [100, 0, 0]}],
  "segments": [
    {"id": "S01", "from": "N0", "to": "N1", "one_way": true, "width": 7},
    {"id": "S12", "from": "N1", "to": "N2", "one_way": true, "width": 7},
    {"id": "S23", "from": "N2", "to": "N3", "one_way": true, "width": 7},
    {"id": "S30", "from": "N3", "to": "N0", "one_way": true, "width": 7}]})";

// A plus-shaped crossing at the origin with four 50 m two-way arms.
inline const char* kPlus = R"({
  "nodes": [{"id": "C", "position": [0, 0, 0]}, {"id": "N", "position": [0, 0, 50]},
            {"id": "E", "position": [50, 0, 0]}, {"id": "S", "position": [0, 0, -50]},
            {"id": "W", "position": [-50, 0, 0]}],
  "segments": [{"id": "CN", "from": "C", "to": "N", "width": 8}, {"id": "CE", "from": "C", "to": "E", "width": 8},
               {"id": "SC", "from": "S", "to": "C", "width": 8}, {"id": "CW", "from": "C", "to": "W", "width": 8}]})";

}  // namespace zr::road_fixtures
