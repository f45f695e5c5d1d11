// Reading and checking .roads.json files. Every mistake names the file, the element
// (`segment "S_12"`, `place "the market"`) and the field.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/roads/road_graph.h"
#include "platform/core/file_read.h"

namespace zr {

namespace {

using json = nlohmann::json;

// Thrown at any depth of the readers below and caught in parse_road_graph, which puts the file
// name in front. The message therefore starts at the element.
struct FileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

const std::set<std::string>& place_kinds() {
  static const std::set<std::string> kinds{"pickup", "dropoff", "pump", "station", "landmark", "stop", "spawn"};
  return kinds;
}

// Reads the fields of one JSON object, naming it in every complaint.
class Fields {
 public:
  // Refuses unknown fields so that a misspelt optional one, say "lane_widht", is reported instead
  // of quietly leaving the default in force. "comment" is allowed in every object. The JSON is
  // held by reference and must outlive this object.
  Fields(const json& j, std::string element, std::vector<std::string> allowed) : j_(j), element_(std::move(element)) {
    if (!j.is_object()) fail("must be a JSON object");
    for (auto it = j.begin(); it != j.end(); ++it)
      if (it.key() != "comment" && std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
        fail("unknown field \"" + it.key() + "\"");
  }

  [[noreturn]] void fail(const std::string& what) const { throw FileError(element_ + ": " + what); }
  [[noreturn]] void fail(const std::string& field, const std::string& what) const {
    throw FileError(element_ + ": field \"" + field + "\" " + what);
  }
  // A field written as null counts as present, so it fails the type checks below instead of taking
  // the fallback. The readers test this before using [], since that operator on a const object
  // requires the key to exist.
  bool has(const char* f) const { return j_.contains(f); }
  const json& raw(const char* f) const { return j_.at(f); }

  // An empty string is refused even for an optional field, so an empty result means the field was
  // absent and no fallback was given.
  std::string text(const char* f, bool required, std::string fallback = {}) const {
    if (!has(f)) {
      if (required) fail(f, "is missing");
      return fallback;
    }
    if (!j_[f].is_string() || j_[f].get<std::string>().empty()) fail(f, "must be a non-empty string");
    return j_[f].get<std::string>();
  }
  // With `min_open` the minimum itself is refused: for min 0, a width of 0 fails while a pavement
  // of 0 passes without it. The fallback is returned unchecked.
  float number(const char* f, float fallback, float min, bool min_open = false) const {
    if (!has(f)) return fallback;
    if (!j_[f].is_number()) fail(f, "must be a number");
    const double v = j_[f].get<double>();
    if (!std::isfinite(v) || v < min || (min_open && v <= min))
      fail(f, std::string("must be ") + (min_open ? "more than " : "at least ") + fmt(min));
    return static_cast<float>(v);
  }
  bool flag(const char* f, bool fallback) const {
    if (!has(f)) return fallback;
    if (!j_[f].is_boolean()) fail(f, "must be true or false");
    return j_[f].get<bool>();
  }
  // Takes the value itself because "lanes" may hold two of them; `f` serves just to name the field
  // in the error. A number written 2.0 is refused, as JSON stores it as a float. The range is
  // tested in 64 bits, before the cast to int could cut anything off.
  int count(const json& v, const char* f) const {
    if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 16)
      fail(f, "must hold whole numbers from 0 to 16");
    return static_cast<int>(v.get<int64_t>());
  }
  Vec3 position(const char* f) const {
    if (!has(f)) fail(f, "is missing");
    const json& v = j_[f];
    if (!v.is_array() || v.size() != 3) fail(f, "must be [x, y, z]");
    Vec3 out;
    for (int i = 0; i < 3; ++i) {
      if (!v[i].is_number() || !std::isfinite(v[i].get<double>())) fail(f, "must be [x, y, z] of numbers");
      out[i] = v[i].get<float>();
    }
    return out;
  }
  // Stream output drops trailing zeros, so 3.5 reads "3.5" in a message where std::to_string would
  // give "3.500000".
  static std::string fmt(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
  }

 private:
  const json& j_;
  std::string element_;
};

// A missing list reads as an empty one, so callers loop without a special case. The empty array is
// static because a reference to it is returned.
const json& list(const json& doc, const char* key) {
  static const json empty = json::array();
  if (!doc.contains(key)) return empty;
  if (!doc[key].is_array()) throw FileError(std::string("\"") + key + "\" must be an array");
  return doc[key];
}

// Runs before Fields has checked the object, so it must cope with an entry of any JSON type.
// Without a usable name it counts from 1: index 0 of "nodes" becomes "node #1".
std::string element(const char* kind, const json& j, const char* key, size_t index) {
  if (j.is_object() && j.contains(key) && j[key].is_string())
    return std::string(kind) + " \"" + j[key].get<std::string>() + "\"";
  return std::string(kind) + " #" + std::to_string(index + 1);
}

// Takes exactly "#rrggbb" in either case and leaves *out alone on failure. The six digits gather
// into one number, the red byte highest: "#ff8000" gives red 255/255 = 1, green 128/255 = about
// 0.5 and blue 0.
bool parse_colour(const std::string& s, Color* out) {
  if (s.size() != 7 || s[0] != '#') return false;
  unsigned v = 0;
  for (size_t i = 1; i < 7; ++i) {
    const char c = s[i];
    const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) return false;
    v = v * 16 + static_cast<unsigned>(d);
  }
  *out = {static_cast<float>((v >> 16) & 255) / 255.0f, static_cast<float>((v >> 8) & 255) / 255.0f,
          static_cast<float>(v & 255) / 255.0f, 1.0f};
  return true;
}

// The file's defaults for what a segment or crossing does not say.
struct RoadDefaults {
  float lane_width = 3.5f, pavement = 3.0f, crossing = 3.0f;
};

// Must run before read_places, which looks up district names in the graph.
void read_districts(const json& doc, RoadGraph& g) {
  const json& districts = list(doc, "districts");
  for (size_t i = 0; i < districts.size(); ++i) {
    Fields f(districts[i], element("district", districts[i], "name", i), {"name", "colour", "area"});
    District d;
    d.name = f.text("name", true);
    // The new district is not in the graph yet, so a match means an earlier entry has the name,
    // and the later one is reported.
    for (const auto& other : g.districts)
      if (other.name == d.name) f.fail("is listed twice");
    d.colour = f.text("colour", false, "#808080");
    if (!parse_colour(d.colour, &d.color)) f.fail("colour", "must be \"#rrggbb\"");
    // The order of these tests matters: raw() throws a JSON error without the element's name if
    // the field is absent.
    if (!f.has("area") || !f.raw("area").is_array() || f.raw("area").size() < 3)
      f.fail("area", "must list at least three [x, z] corners");
    for (const auto& c : f.raw("area")) {
      if (!c.is_array() || c.size() != 2 || !c[0].is_number() || !c[1].is_number())
        f.fail("area", "must list [x, z] corners of numbers");
      d.area.emplace_back(c[0].get<float>(), c[1].get<float>());
    }
    g.districts.push_back(std::move(d));
  }
}

// A node's place in the file becomes its index in g.nodes, which segments store as `from` and
// `to`. All nodes must therefore be read before the first segment.
void read_nodes(const json& doc, RoadGraph& g) {
  const json& nodes = list(doc, "nodes");
  for (size_t i = 0; i < nodes.size(); ++i) {
    Fields f(nodes[i], element("node", nodes[i], "id", i), {"id", "position", "crossing"});
    RoadNode n;
    n.id = f.text("id", true);
    if (g.node_index(n.id) >= 0) f.fail("is listed twice");
    n.position = f.position("position");
    n.crossing = f.flag("crossing", false);
    g.nodes.push_back(std::move(n));
  }
}

// "lanes": one number for each direction, or [forward, backward]; one-way segments have none back.
void read_lanes(Fields& f, RoadSegment& s) {
  // Needs s.one_way to be set already. "lanes": 2 gives 2 + 2 on a two-way segment and 2 + 0 on a
  // one-way one; [2, 1] gives 2 forward and 1 backward.
  s.lanes_forward = 1;
  s.lanes_backward = s.one_way ? 0 : 1;
  if (f.has("lanes")) {
    const json& l = f.raw("lanes");
    if (l.is_array()) {
      if (l.size() != 2) f.fail("lanes", "must be a number per direction or [forward, backward]");
      s.lanes_forward = f.count(l[0], "lanes");
      s.lanes_backward = f.count(l[1], "lanes");
    } else {
      s.lanes_forward = f.count(l, "lanes");
      s.lanes_backward = s.one_way ? 0 : s.lanes_forward;
    }
  }
  // Just the array form can get here with backward lanes on a one-way segment; the other forms set
  // them to 0 above.
  if (s.one_way && s.lanes_backward > 0) f.fail("lanes", "gives backward lanes to a one-way segment");
  // Catches 0 and [0, 0]. A two-way segment written [0, 2] passes, with all its lanes running
  // backward.
  if (s.lanes_forward + s.lanes_backward == 0) f.fail("lanes", "leaves the segment without a lane");
}

// "pavement": one width for both sides, or [left, right].
void read_pavement(Fields& f, RoadSegment& s, float pavement) {
  s.pavement_left = s.pavement_right = pavement;
  if (!f.has("pavement")) return;
  const json& p = f.raw("pavement");
  // Shared by both forms, so each side of [left, right] meets the same check as a single width.
  // Zero is allowed and means no pavement.
  auto width_of = [&](const json& v) {
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0)
      f.fail("pavement", "must be a width of 0 or more, or [left, right]");
    return v.get<float>();
  };
  if (p.is_array()) {
    if (p.size() != 2) f.fail("pavement", "must be a width, or [left, right]");
    s.pavement_left = width_of(p[0]);
    s.pavement_right = width_of(p[1]);
  } else {
    s.pavement_left = s.pavement_right = width_of(p);
  }
}

// `width` is the file's default for a crossing that gives none. Crossings keep the order they have
// in the file.
void read_crossings(Fields& f, const std::string& segment_name, float length, float width, RoadSegment& s) {
  if (!f.has("crossings")) return;
  if (!f.raw("crossings").is_array()) f.fail("crossings", "must be an array");
  for (const auto& c : f.raw("crossings")) {
    Fields cf(c, segment_name + " crossing", {"at", "width"});
    if (!cf.has("at")) cf.fail("at", "is missing");
    RoadCrossing rc;
    // The fallback is unused, since a missing "at" has already failed. A negative value fails
    // here; exactly 0 passes and is caught by the test below.
    rc.at = cf.number("at", 0, 0);
    rc.width = cf.number("width", width, 0, true);
    // Both ends are excluded: on a 50 m segment, 49.5 is accepted while 0 and 50 are refused.
    if (rc.at <= 0 || rc.at >= length)
      cf.fail("at", "is " + Fields::fmt(rc.at) + " m, off a segment " + Fields::fmt(length) + " m long");
    s.crossings.push_back(rc);
  }
}

// The steps depend on each other: one_way decides the lanes, the lanes give the least width, and
// the ends give the length that crossings are checked against. `g` holds just the segments before
// this one, so a repeated id is reported at its later use.
RoadSegment read_segment(const json& j, size_t i, const RoadGraph& g, const RoadDefaults& defaults) {
  const std::string name = element("segment", j, "id", i);
  Fields f(j, name, {"id", "road", "from", "to", "lanes", "lane_width", "width", "one_way", "pavement", "crossings"});
  RoadSegment s;
  s.id = f.text("id", true);
  if (g.segment_index(s.id) >= 0) f.fail("is listed twice");
  s.road = f.text("road", false);
  for (const char* end : {"from", "to"}) {
    const std::string id = f.text(end, true);
    const int n = g.node_index(id);
    if (n < 0) f.fail(end, "names node \"" + id + "\", which does not exist");
    (std::string(end) == "from" ? s.from : s.to) = n;
  }
  s.one_way = f.flag("one_way", false);
  read_lanes(f, s);
  s.lane_width = f.number("lane_width", defaults.lane_width, 0, true);
  // Without a "width" the road is as wide as its lanes: 2 + 2 lanes of 3.5 m make 14 m. A given 16
  // leaves 2 m spare and a given 12 fails. The 1e-3 margin keeps float rounding from refusing a
  // width written to match the lanes exactly.
  const float lanes_width = static_cast<float>(s.lanes_forward + s.lanes_backward) * s.lane_width;
  s.width = f.number("width", lanes_width, 0, true);
  if (lanes_width > s.width + 1e-3f)
    f.fail("width", "is " + Fields::fmt(s.width) + " m, narrower than its lanes (" +
                        std::to_string(s.lanes_forward + s.lanes_backward) + " x " + Fields::fmt(s.lane_width) + " m)");
  read_pavement(f, s, defaults.pavement);
  const Vec3 a = g.nodes[s.from].position, b = g.nodes[s.to].position;
  const float length = glm::length(b - a);
  // Two different nodes may stand at the same position, so comparing the indices alone would not
  // catch every segment without length.
  if (s.from == s.to || length < 0.01f)
    f.fail("has zero length (\"" + g.nodes[s.from].id + "\" to \"" + g.nodes[s.to].id + "\")");
  // The length above includes height, so a segment rising 5 m straight up passes that test. Seen
  // from above it has no direction, and it is refused here.
  if (std::hypot(b.x - a.x, b.z - a.z) < 0.01f) f.fail("is vertical: its ends share x and z");
  read_crossings(f, name, length, defaults.crossing, s);
  return s;
}

// Places share one set of names, whatever their kind. The position is not compared with the named
// district's area.
void read_places(const json& doc, RoadGraph& g) {
  const json& places = list(doc, "places");
  for (size_t i = 0; i < places.size(); ++i) {
    Fields f(places[i], element("place", places[i], "name", i), {"name", "kind", "position", "district"});
    Place p;
    p.name = f.text("name", true);
    if (g.place(p.name)) f.fail("name", "is used by another place");
    p.kind = f.text("kind", true);
    if (!place_kinds().count(p.kind)) f.fail("kind", "\"" + p.kind + "\" is not a kind of place");
    p.position = f.position("position");
    p.district = f.text("district", false);
    if (!p.district.empty()) {
      bool known = false;
      for (const auto& d : g.districts) known = known || d.name == p.district;
      if (!known) f.fail("district", "names district \"" + p.district + "\", which does not exist");
    }
    g.places.push_back(std::move(p));
  }
}

// Reads in order of dependence: defaults and nodes before segments, districts before places. The
// first mistake throws and drops the partly built graph.
RoadGraph build(const json& doc) {
  if (!doc.is_object()) throw FileError("a road graph file is a JSON object");
  Fields top(doc, "top level", {"version", "traffic_side", "defaults", "districts", "nodes", "segments", "places"});
  // A file without a version is accepted as version 1.
  if (top.has("version") && (!doc["version"].is_number_integer() || doc["version"].get<int64_t>() != 1))
    top.fail("version", "must be 1");
  RoadGraph g;
  const std::string side = top.text("traffic_side", false, "right");
  if (side != "right" && side != "left") top.fail("traffic_side", "must be \"right\" or \"left\"");
  g.traffic_side = side == "left" ? RoadGraph::Side::Left : RoadGraph::Side::Right;

  RoadDefaults defaults;
  if (doc.contains("defaults")) {
    Fields d(doc["defaults"], "defaults", {"lane_width", "pavement_width", "crossing_width"});
    // Each current value is passed as its own fallback, so a "defaults" object may name just some
    // of the widths. A default pavement may be 0, but lanes and crossings need some width.
    defaults.lane_width = d.number("lane_width", defaults.lane_width, 0, true);
    defaults.pavement = d.number("pavement_width", defaults.pavement, 0);
    defaults.crossing = d.number("crossing_width", defaults.crossing, 0, true);
  }
  read_districts(doc, g);
  read_nodes(doc, g);
  const json& segments = list(doc, "segments");
  for (size_t i = 0; i < segments.size(); ++i) g.segments.push_back(read_segment(segments[i], i, g, defaults));
  read_places(doc, g);
  // Comes last because the derived fields and node links depend on the complete lists of nodes and
  // segments.
  g.finish();
  return g;
}

}  // namespace

// Returns either a graph or an error, turning both FileError and the JSON library's exceptions
// into text. `doc` stays alive through build(), whose readers hold references into it.
RoadLoadResult parse_road_graph(std::string_view text, const std::string& file) {
  RoadLoadResult r;
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::parse_error& e) {
    r.error = file + ": not valid JSON (" + e.what() + ")";
    return r;
  } catch (const json::exception& e) {  // well formed, but a number too large for a double
    r.error = file + ": not valid JSON (" + e.what() + ")";
    return r;
  }
  try {
    // If build() throws, this assignment does not happen and the graph stays empty, which is how
    // callers tell failure.
    r.graph = build(doc);
    r.graph->file = file;
  } catch (const FileError& e) {
    r.error = file + ": " + e.what();
  } catch (const json::exception& e) {
    r.error = file + ": " + e.what();
  }
  return r;
}

// An unreadable file is reported in the same form as a faulty one, with the path first.
RoadLoadResult load_road_graph(const std::string& path) {
  std::string why;
  const auto text = read_content_file(path, &why);
  if (!text) return {std::nullopt, path + ": " + why};
  return parse_road_graph(*text, path);
}

}  // namespace zr
