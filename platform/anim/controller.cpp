/*
 * Turns animator controller JSON into a ControllerDef, or throws a ControllerError naming the
 * source and the first mistake found. Control runs from file to text to JSON document to
 * definition, and a caller can enter at any of these stages. The reading order is fixed:
 * parameters come first because states and conditions are checked against them, then the states,
 * then the default state and the transitions, which are stored as state indexes. A Reader carries
 * the source name through the helpers and does the common checks.
 */
#include "platform/anim/controller.h"
#include "platform/core/file_read.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>

#include <nlohmann/json.hpp>

namespace zr::anim {

using nlohmann::json;

// The spellings are the ones parse_type() accepts, so an error message names a type as the file
// writes it.
const char* param_type_name(ParamType t) {
  switch (t) {
    case ParamType::Bool: return "bool";
    case ParamType::Int: return "int";
    case ParamType::Float: return "float";
    case ParamType::Trigger: return "trigger";
  }
  return "?";
}

// The four comparisons give the file's own keys. The other three are plain words, since the file
// expresses them through "is" or by leaving the test out.
const char* cond_op_name(CondOp op) {
  switch (op) {
    case CondOp::IsTrue: return "is true";
    case CondOp::IsFalse: return "is false";
    case CondOp::Greater: return "greater";
    case CondOp::Less: return "less";
    case CondOp::Equals: return "equals";
    case CondOp::NotEquals: return "not_equals";
    case CondOp::Triggered: return "triggered";
  }
  return "?";
}

// Returns the position in params, which conditions store in place of the name, or -1 when there is
// none.
int ControllerDef::param_index(std::string_view name) const {
  for (size_t i = 0; i < params.size(); ++i)
    if (params[i].name == name) return static_cast<int>(i);
  return -1;
}

// During parsing this sees only the states read so far. That is enough to catch a duplicate, but a
// transition may name a later state, so transitions wait for the full list.
int ControllerDef::state_index(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

namespace {

// Collects the file name and the place inside it for every message.
struct Reader {
  // A reference, not a copy: the string must outlive the Reader, as it does in parse_controller(),
  // where the Reader is a local.
  const std::string& source;

  // Leaves by throwing, so the checks below need no else branch. An empty where, used for the top
  // level of the file, drops that part of the message.
  [[noreturn]] void fail(const std::string& where, const std::string& what) const {
    throw ControllerError("animator controller " + source + ": " + (where.empty() ? "" : where + ": ") + what);
  }

  // Makes a misspelt key an error: "durration" would otherwise go unnoticed and leave duration at
  // 1. Callers check that obj is an object first, because key() throws on the elements of an
  // array.
  void only_keys(const json& obj, std::initializer_list<const char*> keys, const std::string& where) const {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
      bool known = false;
      for (const char* k : keys) known = known || it.key() == k;
      if (!known) fail(where, "unknown key \"" + it.key() + "\"");
    }
  }

  // Despite the name, the value may be of any type, and the caller checks it. The result refers
  // into parent, so it lasts only as long as parent does.
  const json& object_at(const json& parent, const char* key, const std::string& where) const {
    auto it = parent.find(key);
    if (it == parent.end()) fail(where, std::string("missing \"") + key + "\"");
    return *it;
  }

  std::string string_at(const json& obj, const char* key, const std::string& where) const {
    const json& v = object_at(obj, key, where);
    if (!v.is_string() || v.get<std::string>().empty()) fail(where, std::string("\"") + key + "\" must be a non-empty string");
    return v.get<std::string>();
  }

  // The value arrives already looked up; key serves the messages only. Whole numbers pass too, so
  // 1 is as good as 1.0.
  float number(const json& v, const std::string& where, const char* key) const {
    if (!v.is_number()) fail(where, std::string("\"") + key + "\" must be a number");
    double d = v.get<double>();
    if (!std::isfinite(d)) fail(where, std::string("\"") + key + "\" must be finite");
    return static_cast<float>(d);
  }

  // The fallback covers an absent key only. A key that is present with null or a string still
  // fails, and bool_or() follows the same rule.
  float number_or(const json& obj, const char* key, float fallback, const std::string& where) const {
    auto it = obj.find(key);
    return it == obj.end() ? fallback : number(*it, where, key);
  }

  bool bool_or(const json& obj, const char* key, bool fallback, const std::string& where) const {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_boolean()) fail(where, std::string("\"") + key + "\" must be true or false");
    return it->get<bool>();
  }
};

ParamType parse_type(const Reader& r, const std::string& s, const std::string& where) {
  if (s == "bool") return ParamType::Bool;
  if (s == "int") return ParamType::Int;
  if (s == "float") return ParamType::Float;
  if (s == "trigger") return ParamType::Trigger;
  r.fail(where, "type \"" + s + "\" is not one of bool, int, float, trigger");
}

// v is null when the file gives no default. The kind of value returned follows the declared type,
// not the JSON one: a float parameter with default 2 gets 2.0f, while 2.0 for an int parameter is
// refused.
ParamValue parse_default(const Reader& r, ParamType t, const json* v, const std::string& where) {
  switch (t) {
    case ParamType::Bool:
    case ParamType::Trigger:
      if (!v) return false;
      if (!v->is_boolean()) r.fail(where, "default must be true or false");
      return v->get<bool>();
    case ParamType::Int:
      if (!v) return int32_t{0};
      if (!v->is_number_integer()) r.fail(where, "default must be an integer");
      return static_cast<int32_t>(v->get<int64_t>());
    case ParamType::Float:
      if (!v) return 0.0f;
      return r.number(*v, where, "default");
  }
  return false;
}

// Turns one entry of "when" into a parameter index, an operator and, for numbers, a threshold. The
// parameter's type decides which tests are allowed: {"param": "pace", "greater": 0.5} on a float
// gives Greater with 0.5, but fails on a bool.
Condition parse_condition(const Reader& r, const ControllerDef& def, const json& c, const std::string& where) {
  if (!c.is_object()) r.fail(where, "a condition must be an object");
  r.only_keys(c, {"param", "is", "greater", "less", "equals", "not_equals"}, where);
  Condition out;
  std::string name = r.string_at(c, "param", where);
  out.param = def.param_index(name);
  if (out.param < 0) r.fail(where, "no parameter named \"" + name + "\"");
  const ParamDef& p = def.params[static_cast<size_t>(out.param)];

  // Counts the tests present. "greater": 1 together with "less": 5 makes 2 and is refused, so a
  // range has to be written as two entries.
  int ops = 0;
  for (const char* k : {"is", "greater", "less", "equals", "not_equals"}) ops += c.contains(k) ? 1 : 0;
  if (ops > 1) r.fail(where, "a condition tests one thing; split it into several conditions");

  switch (p.type) {
    case ParamType::Trigger:
      // Naming the trigger is enough and "is": true is also accepted, but "is": false or a
      // comparison fails. contains() must come first, since reading a missing key of a const
      // object is not allowed.
      if (ops == 1 && !(c.contains("is") && c["is"] == true)) r.fail(where, "trigger \"" + name + "\" can only be tested as set");
      out.op = CondOp::Triggered;
      return out;
    case ParamType::Bool:
      // A bool named without a test means "is true".
      if (ops == 0) {
        out.op = CondOp::IsTrue;
        return out;
      }
      if (!c.contains("is") || !c["is"].is_boolean()) r.fail(where, "bool \"" + name + "\" is tested with \"is\": true or false");
      out.op = c["is"].get<bool>() ? CondOp::IsTrue : CondOp::IsFalse;
      return out;
    case ParamType::Int:
    case ParamType::Float: {
      const char* key = nullptr;
      // At most one of these keys is present after the count above, so the order of the loop does
      // not matter. A number tested with "is" leaves key null and fails next.
      for (const char* k : {"greater", "less", "equals", "not_equals"})
        if (c.contains(k)) key = k;
      if (!key) r.fail(where, std::string(param_type_name(p.type)) + " \"" + name + "\" needs greater, less, equals or not_equals");
      out.threshold = r.number(c[key], where, key);
      std::string k = key;
      out.op = k == "greater" ? CondOp::Greater : k == "less" ? CondOp::Less : k == "equals" ? CondOp::Equals : CondOp::NotEquals;
      // No int equals 2.5, so such a test would have the same answer for each value. Fractions
      // stay allowed for the other two: greater than 2.5 simply means 3 or more.
      if (p.type == ParamType::Int && (out.op == CondOp::Equals || out.op == CondOp::NotEquals) &&
          out.threshold != std::floor(out.threshold))
        r.fail(where, "int \"" + name + "\" compared with a fraction");
      return out;
    }
  }
  return out;
}

// A file without parameters is valid, but its transitions can then use only exit_time, because a
// condition has to name a parameter.
void read_parameters(Reader& r, const json& doc, ControllerDef& def) {
  auto it = doc.find("parameters");
  if (it == doc.end()) return;
  if (!it->is_array()) r.fail("parameters", "must be an array");
  for (size_t i = 0; i < it->size(); ++i) {
    const json& p = (*it)[i];
    std::string where = "parameters[" + std::to_string(i) + "]";
    if (!p.is_object()) r.fail(where, "must be an object");
    r.only_keys(p, {"name", "type", "default"}, where);
    ParamDef pd;
    pd.name = r.string_at(p, "name", where);
    where += " \"" + pd.name + "\"";
    // The new entry is not in the list yet, so a hit is an earlier one. A second entry of the same
    // name would be out of reach, as param_index() stops at the first.
    if (def.param_index(pd.name) >= 0) r.fail(where, "defined twice");
    pd.type = parse_type(r, r.string_at(p, "type", where), where);
    auto d = p.find("default");
    pd.initial = parse_default(r, pd.type, d == p.end() ? nullptr : &*d, where);
    def.params.push_back(std::move(pd));
  }
}

StateEvent read_event(Reader& r, const json& e, const std::string& ew) {
  if (!e.is_object()) r.fail(ew, "must be an object");
  r.only_keys(e, {"time", "op", "component", "arg"}, ew);
  StateEvent se;
  se.time = r.number(r.object_at(e, "time", ew), ew, "time");
  if (se.time < 0 || se.time > 1) r.fail(ew, "time is normalised and must lie in 0..1");
  se.op = r.string_at(e, "op", ew);
  if (e.contains("component")) se.component = r.string_at(e, "component", ew);
  if (auto a = e.find("arg"); a != e.end()) {
    // The integer test must come before is_number(), which is true for integers as well. As
    // written, 3 stays an int32_t and 3.0 becomes a float.
    if (a->is_boolean()) se.arg = a->get<bool>();
    else if (a->is_number_integer()) se.arg = static_cast<int32_t>(a->get<int64_t>());
    else if (a->is_number()) se.arg = r.number(*a, ew, "arg");
    else if (a->is_string()) se.arg = a->get<std::string>();
    else r.fail(ew, "arg must be a bool, number or string");
  }
  return se;
}

// Checks one state against the parameters and the states before it; i serves only the messages.
// The caller appends the result, so the duplicate test does not meet the state itself.
StateDef read_state(Reader& r, const json& s, size_t i, const ControllerDef& def) {
  std::string where = "states[" + std::to_string(i) + "]";
  if (!s.is_object()) r.fail(where, "must be an object");
  r.only_keys(s, {"name", "pose", "duration", "speed", "loop", "mirror", "events"}, where);
  StateDef sd;
  sd.name = r.string_at(s, "name", where);
  where += " \"" + sd.name + "\"";
  // read_transition() takes this word as a wildcard, so a state of that name could not be
  // addressed as the start of a transition.
  if (sd.name == "any") r.fail(where, "\"any\" is reserved for transitions from any state");
  if (def.state_index(sd.name) >= 0) r.fail(where, "defined twice");
  if (s.contains("pose")) sd.pose = r.string_at(s, "pose", where);
  sd.duration = r.number_or(s, "duration", 1.0f, where);
  if (!(sd.duration > 0)) r.fail(where, "duration must be greater than 0");
  sd.speed = r.number_or(s, "speed", 1.0f, where);
  // Zero is accepted here, unlike for duration.
  if (sd.speed < 0) r.fail(where, "speed must not be negative");
  sd.loop = r.bool_or(s, "loop", true, where);
  if (s.contains("mirror")) {
    sd.mirror = r.string_at(s, "mirror", where);
    // The state keeps the name, not the index. The lookup only proves that a bool of that name
    // exists, and the test for -1 must precede the indexing.
    int pi = def.param_index(sd.mirror);
    if (pi < 0 || def.params[static_cast<size_t>(pi)].type != ParamType::Bool)
      r.fail(where, "mirror must name a bool parameter, not \"" + sd.mirror + "\"");
  }
  if (auto ev = s.find("events"); ev != s.end()) {
    if (!ev->is_array()) r.fail(where, "events must be an array");
    for (size_t k = 0; k < ev->size(); ++k) sd.events.push_back(read_event(r, (*ev)[k], where + " events[" + std::to_string(k) + "]"));
  }
  // Events may stand in the file in any order. The stable sort keeps file order among equal times:
  // 0.8, 0.2 (a), 0.2 (b) becomes a, b, 0.8, where a plain sort could swap a and b.
  std::stable_sort(sd.events.begin(), sd.events.end(),
                   [](const StateEvent& a, const StateEvent& b) { return a.time < b.time; });
  return sd;
}

TransitionDef read_transition(Reader& r, const json& t, size_t i, const ControllerDef& def) {
  std::string where = "transitions[" + std::to_string(i) + "]";
  if (!t.is_object()) r.fail(where, "must be an object");
  r.only_keys(t, {"from", "to", "when", "exit_time"}, where);
  TransitionDef td;
  std::string from = r.string_at(t, "from", where);
  std::string to = r.string_at(t, "to", where);
  where += " (" + from + " -> " + to + ")";
  td.from = from == "any" ? TransitionDef::kAnyState : def.state_index(from);
  // The word is tested along with the index, so the wildcard is not mistaken for an unknown state
  // even if its constant is negative.
  if (from != "any" && td.from < 0) r.fail(where, "no state named \"" + from + "\"");
  // "any" has no meaning as a destination: no state can bear that name, so it fails as unknown.
  td.to = def.state_index(to);
  if (td.to < 0) r.fail(where, "no state named \"" + to + "\"");
  if (auto w = t.find("when"); w != t.end()) {
    if (!w->is_array()) r.fail(where, "\"when\" must be an array of conditions");
    for (size_t k = 0; k < w->size(); ++k)
      td.conditions.push_back(parse_condition(r, def, (*w)[k], where + " when[" + std::to_string(k) + "]"));
  }
  // The separate flag tells an exit_time of 0 from none at all. There is no upper limit, so 2.5 is
  // accepted.
  if (t.contains("exit_time")) {
    td.has_exit_time = true;
    td.exit_time = r.number(t["exit_time"], where, "exit_time");
    if (td.exit_time < 0) r.fail(where, "exit_time must not be negative");
  }
  // Without either the transition would fire on every frame.
  if (td.conditions.empty() && !td.has_exit_time) r.fail(where, "needs conditions (\"when\") or an exit_time");
  if (td.from == TransitionDef::kAnyState && td.conditions.empty())
    r.fail(where, "a transition from any state needs conditions");
  return td;
}

}  // namespace

ControllerDef parse_controller(const json& doc, const std::string& source) {
  Reader r{source};
  ControllerDef def;
  def.source = source;
  if (!doc.is_object()) r.fail("", "the file must hold a JSON object");
  // "comment" is allowed at the top level and then ignored; inside states, transitions or
  // parameters it is an unknown key.
  r.only_keys(doc, {"parameters", "states", "default_state", "transitions", "comment"}, "");
  read_parameters(r, doc, def);
  const json& states = r.object_at(doc, "states", "");
  if (!states.is_array() || states.empty()) r.fail("states", "must be a non-empty array");
  for (size_t i = 0; i < states.size(); ++i) def.states.push_back(read_state(r, states[i], i, def));
  // Without this key the definition keeps the default_state it was constructed with.
  if (auto it = doc.find("default_state"); it != doc.end()) {
    std::string name = r.string_at(doc, "default_state", "");
    def.default_state = def.state_index(name);
    if (def.default_state < 0) r.fail("default_state", "no state named \"" + name + "\"");
  }
  if (auto it = doc.find("transitions"); it != doc.end()) {
    if (!it->is_array()) r.fail("transitions", "must be an array");
    for (size_t i = 0; i < it->size(); ++i) def.transitions.push_back(read_transition(r, (*it)[i], i, def));
  }
  return def;
}

ControllerDef parse_controller_text(std::string_view text, const std::string& source) {
  json doc;
  try {
    // The null stands for no parser callback. The first true makes syntax errors throw, which the
    // catch below relies on; the second lets the parser skip comments.
    doc = json::parse(text, nullptr, true, true);  // comments allowed
  } catch (const json::exception& e) {  // a syntax error, or a number too large for a double
    throw ControllerError("animator controller " + source + ": not valid JSON (" + e.what() + ")");
  }
  return parse_controller(doc, source);
}

// The path doubles as the source name in messages. An unreadable file throws the same error type
// as a malformed one, so a caller has one type to catch.
ControllerDef load_controller_file(const std::string& path) {
  std::string why;
  const auto text = read_content_file(path, &why);
  if (!text) throw ControllerError("animator controller " + path + ": " + why);
  return parse_controller_text(*text, path);
}

}  // namespace zr::anim
