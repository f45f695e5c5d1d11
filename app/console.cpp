#include "app/console.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/scene/assets.h"
#include "platform/services/log.h"
#include "platform/store/settings.h"
#include "platform/ui/pointer.h"

namespace zr {

using nlohmann::json;

std::vector<std::string> console_words(const std::string& line) {
  std::vector<std::string> out;
  std::string cur;
  bool quoted = false, any = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\\' && i + 1 < line.size() && line[i + 1] == '"') {
      cur += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
      if (any || !cur.empty()) out.push_back(cur);
      cur.clear();
      any = false;
    } else {
      cur += c;
    }
  }
  if (any || !cur.empty()) out.push_back(cur);
  return out;
}

namespace {

ConsoleResult ok(std::string out = {}) { return {true, std::move(out), {}}; }
ConsoleResult fail(std::string why) { return {false, {}, std::move(why)}; }

// Resolves references immediately (the console works on a live scene).
class LiveContext final : public SerialContext {
 public:
  explicit LiveContext(Engine& e) : engine_(e) {}
  [[noreturn]] void fail(const std::string& problem) override { throw std::runtime_error(problem); }
  void defer(std::function<void()> f) override { f(); }
  Object* find_object(std::string_view path) override { return engine_.find_path(path); }
  std::string object_path(const Object* o) override { return o ? o->path() : std::string(); }
  void push_field(std::string_view) override {}
  void pop_field() override {}

 private:
  Engine& engine_;
};

bool parse_number(const std::string& s, double* out) {
  try {
    size_t used = 0;
    *out = std::stod(s, &used);
    return used == s.size();
  } catch (...) {
    return false;
  }
}

json parse_value(const std::vector<std::string>& words, size_t from, size_t to) {
  std::string joined;
  for (size_t i = from; i < to; ++i) joined += (i > from ? " " : "") + words[i];
  if (to - from > 1) {  // several numbers: a vector
    json arr = json::array();
    bool all = true;
    for (size_t i = from; i < to; ++i) {
      double d;
      if (!parse_number(words[i], &d)) all = false;
      arr.push_back(d);
    }
    if (all) return arr;
  }
  try {
    return json::parse(joined);
  } catch (...) {
    return json(joined);  // a bare word is a string
  }
}

std::string show(const json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

// "Path/To/Obj.Component.field[1].sub" -> object, component, field and the rest.
struct FieldRef {
  Object* object = nullptr;
  Component* component = nullptr;
  const FieldInfo* field = nullptr;
  std::string rest;  // "[1].sub" navigation inside the field's value
  std::string op;    // for call: the operation name
};

bool split_target(Console& con, const std::string& text, bool want_op, FieldRef* out, std::string* error) {
  std::vector<std::string> parts;
  size_t start = 0;
  // Dots inside brackets belong to the field expression.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '.') {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  if (parts.size() < 3) {
    *error = "expected PATH.Component." + std::string(want_op ? "Operation" : "field") + ", got '" + text + "'";
    return false;
  }
  for (size_t k = parts.size() - 2; k >= 1; --k) {
    std::string path;
    for (size_t i = 0; i < k; ++i) path += (i ? "." : "") + parts[i];
    std::string ignore;
    Object* o = con.find(path, &ignore);
    if (!o) continue;
    const std::string& cname = parts[k];
    std::string tail;
    for (size_t i = k + 1; i < parts.size(); ++i) tail += (i > k + 1 ? "." : "") + parts[i];
    const ClassInfo* cls = Registry::global().find(cname);
    if (!cls) {
      *error = "unknown component '" + cname + "'";
      return false;
    }
    out->object = o;
    if (!cls->is_object) {
      out->component = o->get_component(*cls);
      if (!out->component) {
        *error = "object '" + path + "' has no " + cname;
        return false;
      }
    }
    if (want_op) {
      out->op = tail;
      return true;
    }
    const size_t cut = tail.find_first_of(".[");
    const std::string fname = tail.substr(0, cut);
    out->rest = cut == std::string::npos ? "" : tail.substr(cut);
    out->field = cls->field(fname);
    if (!out->field) {
      *error = cname + " has no field '" + fname + "'";
      return false;
    }
    return true;
  }
  *error = "no object for '" + text + "'";
  return false;
}

// Walks "[1].sub[0]" inside a JSON value; returns nullptr when it leads nowhere.
json* walk(json& v, const std::string& rest, std::string* error) {
  json* cur = &v;
  size_t i = 0;
  while (i < rest.size()) {
    if (rest[i] == '[') {
      const size_t close = rest.find(']', i);
      if (close == std::string::npos) break;
      double idx;
      if (!parse_number(rest.substr(i + 1, close - i - 1), &idx) || !cur->is_array() || idx < 0 ||
          idx >= static_cast<double>(cur->size())) {
        *error = "index " + rest.substr(i, close - i + 1) + " is outside the array";
        return nullptr;
      }
      cur = &(*cur)[static_cast<size_t>(idx)];
      i = close + 1;
    } else if (rest[i] == '.') {
      size_t end = rest.find_first_of(".[", i + 1);
      const std::string key = rest.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
      if (!cur->is_object() || !cur->contains(key)) {
        *error = "no member '" + key + "'";
        return nullptr;
      }
      cur = &(*cur)[key];
      i = end == std::string::npos ? rest.size() : end;
    } else {
      break;
    }
  }
  return cur;
}

json field_value(Console& con, const FieldRef& ref) {
  LiveContext ctx(con.engine());
  return ref.field->codec->write(ref.field->address(static_cast<Component*>(ref.component)), ctx);
}

json vec3_json(Vec3 v) { return json::array({v.x, v.y, v.z}); }

ConsoleResult need(const Console::Args& a, size_t n, const std::string& usage) {
  if (a.size() < n) return fail("usage: " + usage);
  return ok();
}

#define NEED(n, usage)                          \
  if (auto r = need(a, n, usage); !r.ok) return r

Object* need_object(Console& con, const std::string& path, std::string* error) { return con.find(path, error); }

// get / active / pos / rot: the query's value, printed.
ConsoleResult print_query(Console& con, const Console::Args& a) {
  json v;
  std::string error;
  if (!con.query(a, &v, &error)) return fail(error);
  return ok(show(v));
}

ConsoleResult press_cmd(Console& con, const Console::Args& a, int mode) {
  std::string error;
  Object* o = need_object(con, a[1], &error);
  if (!o) return fail(error);
  if (!o->active()) return fail("'" + a[1] + "' is not active, so a player could not touch it");
  PointerEvent e;
  if (mode == 0) ui::press(*o, e);
  if (mode == 1) ui::press_down(*o, e);
  if (mode == 2) ui::press_up(*o, e, true);
  return ok();
}

const std::map<std::string, Console::Command>& table() {
  using A = Console::Args;
  static const std::map<std::string, Console::Command> t = {
      {"help", {"help", "lists the commands",
                [](Console&, const A&) {
                  std::string s;
                  for (const auto& [name, c] : Console::commands()) s += c.usage + "  -  " + c.help + "\n";
                  return ok(s);
                }}},
      {"load", {"load SCENE", "loads a scene now",
                [](Console& con, const A& a) {
                  NEED(2, "load SCENE");
                  std::string error;
                  if (!con.engine().load_scene_now(a[1], &error)) return fail(error);
                  return ok();
                }}},
      {"frames", {"frames N", "advances N frames",
                  [](Console& con, const A& a) {
                    NEED(2, "frames N");
                    double n;
                    if (!parse_number(a[1], &n) || n < 0) return fail("frames needs a count");
                    con.advance_frames(static_cast<long>(n));
                    return ok();
                  }}},
      {"seconds", {"seconds S", "advances S seconds of scaled (game) time",
                   [](Console& con, const A& a) {
                     NEED(2, "seconds S");
                     double s;
                     std::string error;
                     if (!parse_number(a[1], &s)) return fail("seconds needs a number");
                     if (!con.advance_seconds(s, false, &error)) return fail(error);
                     return ok();
                   }}},
      {"realseconds", {"realseconds S", "advances S seconds of real time",
                       [](Console& con, const A& a) {
                         NEED(2, "realseconds S");
                         double s;
                         std::string error;
                         if (!parse_number(a[1], &s)) return fail("realseconds needs a number");
                         con.advance_seconds(s, true, &error);
                         return ok();
                       }}},
      {"key", {"key KEY [VALUE]", "reads a settings-store key, or writes it",
               [](Console&, const A& a) {
                 NEED(2, "key KEY [VALUE]");
                 if (a.size() >= 3) {
                   double v;
                   if (!parse_number(a[2], &v) || v != std::floor(v) || v < INT32_MIN || v > INT32_MAX)
                     return fail("key values are 32-bit integers");
                   settings().write_int(a[1], static_cast<int32_t>(v));
                   return ok();
                 }
                 return ok(std::to_string(settings().read_int(a[1])));
               }}},
      {"press", {"press PATH", "taps a control (down, up, click) as a touch would",
                 [](Console& con, const A& a) {
                   NEED(2, "press PATH");
                   return press_cmd(con, a, 0);
                 }}},
      {"hold", {"hold PATH [SECONDS]", "puts a pointer down on a control; with SECONDS, holds it that long (real time) and lets go",
                [](Console& con, const A& a) {
                  NEED(2, "hold PATH [SECONDS]");
                  auto r = press_cmd(con, a, 1);
                  if (!r.ok || a.size() < 3) return r;
                  double s;
                  std::string error;
                  if (!parse_number(a[2], &s)) return fail("hold needs a number of seconds");
                  con.advance_seconds(s, true, &error);
                  std::string e2;
                  if (Object* o = con.find(a[1], &e2)) ui::press_up(*o, {}, true);
                  return ok();
                }}},
      {"release", {"release PATH", "lets go of a held control",
                   [](Console& con, const A& a) {
                     NEED(2, "release PATH");
                     std::string error;
                     Object* o = con.find(a[1], &error);
                     if (!o) return fail(error);
                     ui::press_up(*o, {}, true);
                     return ok();
                   }}},
      {"get", {"get PATH.Component.field", "prints a field's value",
               print_query}},
      {"set", {"set PATH.Component.field VALUE", "sets a field (JSON value, or words)",
               [](Console& con, const A& a) {
                 NEED(3, "set PATH.Component.field VALUE");
                 FieldRef ref;
                 std::string error;
                 if (!split_target(con, a[1], false, &ref, &error)) return fail(error);
                 if (!ref.component) return fail("GameObject has no fields; use activate/deactivate/move");
                 json whole = field_value(con, ref);
                 json* slot = walk(whole, ref.rest, &error);
                 if (!slot) return fail(error);
                 *slot = parse_value(a, 2, a.size());
                 try {
                   LiveContext ctx(con.engine());
                   ref.field->codec->read(ref.field->address(static_cast<Component*>(ref.component)), whole, ctx);
                 } catch (const std::exception& e) {
                   return fail(a[1] + ": " + e.what());
                 }
                 ref.component->on_validate();
                 return ok();
               }}},
      {"call", {"call PATH.Component.Operation [ARG]", "calls a named operation",
                [](Console& con, const A& a) {
                  NEED(2, "call PATH.Component.Operation [ARG]");
                  FieldRef ref;
                  std::string error;
                  if (!split_target(con, a[1], true, &ref, &error)) return fail(error);
                  const ClassInfo& cls = ref.component ? ref.component->class_info() : Registry::global().object_class();
                  const OpInfo* op = cls.op(ref.op);
                  if (!op) return fail(cls.name + " has no operation '" + ref.op + "'");
                  Arg arg;
                  const std::string raw = a.size() > 2 ? a[2] : "";
                  double d = 0;
                  switch (op->arg) {
                    case ArgKind::None: break;
                    case ArgKind::Int:
                      if (!parse_number(raw, &d) || d != std::floor(d)) return fail(ref.op + " takes an integer");
                      arg = static_cast<int32_t>(d);
                      break;
                    case ArgKind::Float:
                      if (!parse_number(raw, &d)) return fail(ref.op + " takes a number");
                      arg = static_cast<float>(d);
                      break;
                    case ArgKind::Bool:
                      if (raw != "true" && raw != "false") return fail(ref.op + " takes true or false");
                      arg = raw == "true";
                      break;
                    case ArgKind::String: arg = raw; break;
                    case ArgKind::Object: {
                      Object* t = con.find(raw, &error);
                      if (!t) return fail(error);
                      arg = Handle<Object>(t);
                      break;
                    }
                  }
                  call_operation(*ref.object, cls, *op, arg);
                  return ok();
                }}},
      {"active", {"active PATH", "prints whether an object is active in the scene",
               print_query}},
      {"pos", {"pos PATH", "prints an object's world position",
               print_query}},
      {"rot", {"rot PATH", "prints an object's world rotation (Euler degrees)",
               print_query}},
      {"move", {"move PATH X Y Z | move PATH onto PATH2", "moves an object to a position or onto another object",
                [](Console& con, const A& a) {
                  NEED(3, "move PATH X Y Z | move PATH onto PATH2");
                  std::string error;
                  Object* o = con.find(a[1], &error);
                  if (!o) return fail(error);
                  if (a[2] == "onto") {
                    NEED(4, "move PATH onto PATH2");
                    Object* t = con.find(a[3], &error);
                    if (!t) return fail(error);
                    o->set_position(t->position());
                    o->set_rotation(t->rotation());
                    return ok();
                  }
                  NEED(5, "move PATH X Y Z");
                  double x, y, z;
                  if (!parse_number(a[2], &x) || !parse_number(a[3], &y) || !parse_number(a[4], &z))
                    return fail("move needs three numbers");
                  o->set_position(Vec3(x, y, z));
                  return ok();
                }}},
      {"activate", {"activate PATH", "activates an object",
                    [](Console& con, const A& a) {
                      NEED(2, "activate PATH");
                      std::string error;
                      Object* o = con.find(a[1], &error);
                      if (!o) return fail(error);
                      o->set_active(true);
                      return ok();
                    }}},
      {"deactivate", {"deactivate PATH", "deactivates an object",
                      [](Console& con, const A& a) {
                        NEED(2, "deactivate PATH");
                        std::string error;
                        Object* o = con.find(a[1], &error);
                        if (!o) return fail(error);
                        o->set_active(false);
                        return ok();
                      }}},
      {"screenshot", {"screenshot FILE", "draws the scene as it is now into a PNG file (in a window only)",
                      [](Console& con, const A& a) {
                        NEED(2, "screenshot FILE");
                        std::string error;
                        if (!con.screenshot(a[1], &error)) return fail(error);
                        return ok("saved " + a[1]);
                      }}},
      {"tree", {"tree [PATH]", "prints the object tree (inactive objects in brackets)",
                [](Console& con, const A& a) {
                  std::string out;
                  std::function<void(const Object&, int)> walk_tree = [&](const Object& o, int depth) {
                    std::string comps;
                    for (const auto& c : o.components()) comps += (comps.empty() ? "" : ", ") + c->class_info().name;
                    out += std::string(depth * 2, ' ') + (o.active() ? o.name() : "[" + o.name() + "]");
                    if (o.tag() != "Untagged") out += " #" + o.tag();
                    if (!comps.empty()) out += "  (" + comps + ")";
                    out += "\n";
                    for (size_t i = 0; i < o.child_count(); ++i) walk_tree(*o.child(i), depth + 1);
                  };
                  if (a.size() >= 2) {
                    std::string error;
                    Object* o = con.find(a[1], &error);
                    if (!o) return fail(error);
                    walk_tree(*o, 0);
                  } else {
                    for (const auto& r : con.engine().roots()) walk_tree(*r, 0);
                  }
                  return ok(out);
                }}},
      {"timescale", {"timescale [X]", "prints or sets the global time scale",
                     [](Console& con, const A& a) {
                       if (a.size() >= 2) {
                         double s;
                         if (!parse_number(a[1], &s) || s < 0) return fail("timescale needs a number >= 0");
                         con.engine().set_time_scale(static_cast<float>(s));
                         return ok();
                       }
                       return ok(json(con.engine().time_scale()).dump());
                     }}},
      {"log-has", {"log-has TEXT", "passes when a log line contains TEXT",
                   [](Console&, const A& a) {
                     NEED(2, "log-has TEXT");
                     std::string text;
                     for (size_t i = 1; i < a.size(); ++i) text += (i > 1 ? " " : "") + a[i];
                     if (!log().has_line(text)) return fail("no log line contains \"" + text + "\"");
                     return ok();
                   }}},
      {"print", {"print TEXT", "prints TEXT",
                 [](Console&, const A& a) {
                   std::string text;
                   for (size_t i = 1; i < a.size(); ++i) text += (i > 1 ? " " : "") + a[i];
                   return ok(text);
                 }}},
      {"expect", {"expect QUERY OP VALUE [TOLERANCE]",
                  "checks a query (get, key, active, pos, rot, timescale, exists, scene) against a value; OP is == != < <= > >= or ~ (numbers within TOLERANCE, default 0.001)",
                  [](Console& con, const A& a) {
                    static const std::vector<std::string> ops = {"==", "!=", "<=", ">=", "<", ">", "~"};
                    size_t at = 0;
                    for (size_t i = 2; i < a.size() && !at; ++i)
                      for (const auto& op : ops)
                        if (a[i] == op) at = i;
                    if (!at || at + 1 >= a.size()) return fail("usage: expect QUERY OP VALUE");
                    const std::string op = a[at];
                    json got;
                    std::string error;
                    if (!con.query(A(a.begin() + 1, a.begin() + at), &got, &error)) return fail(error);
                    double tol = op == "~" ? 1e-3 : 1e-6;
                    size_t value_end = a.size();
                    json want = parse_value(a, at + 1, value_end);
                    if (op == "~" && want.is_array() && got.is_array() && want.size() == got.size() + 1) {
                      tol = want.back().get<double>();
                      want.erase(want.size() - 1);
                    } else if (op == "~" && want.is_array() && want.size() == 2 && got.is_number()) {
                      tol = want[1].get<double>();
                      want = want[0];
                    }
                    auto num_eq = [&](const json& x, const json& y) {
                      if (x.is_number() && y.is_number()) return std::abs(x.get<double>() - y.get<double>()) <= tol;
                      if (x.is_array() && y.is_array() && x.size() == y.size()) {
                        for (size_t i = 0; i < x.size(); ++i)
                          if (!(x[i].is_number() && y[i].is_number() &&
                                std::abs(x[i].get<double>() - y[i].get<double>()) <= tol))
                            return x[i] == y[i];
                        return true;
                      }
                      if (x.is_string() && !y.is_string()) return x.get<std::string>() == y.dump();
                      return x == y;
                    };
                    bool pass = false;
                    if (op == "==" || op == "~") pass = num_eq(got, want);
                    else if (op == "!=") pass = !num_eq(got, want);
                    else if (got.is_number() && want.is_number()) {
                      const double g = got.get<double>(), w = want.get<double>();
                      pass = op == "<" ? g < w : op == "<=" ? g <= w : op == ">" ? g > w : g >= w;
                    } else {
                      return fail("'" + op + "' compares numbers; got " + show(got));
                    }
                    if (!pass) {
                      std::string q;
                      for (size_t i = 1; i < at; ++i) q += (i > 1 ? " " : "") + a[i];
                      return fail("expected " + q + " " + op + " " + show(want) + ", got " + show(got));
                    }
                    return ok();
                  }}},
  };
  return t;
}

}  // namespace

const std::map<std::string, Console::Command>& Console::commands() { return table(); }

Console::Console(Engine& engine) : engine_(engine) {}

Object* Console::find(const std::string& path, std::string* error) {
  Object* o = nullptr;
  if (path.rfind("tag:", 0) == 0)
    o = engine_.find_with_tag(path.substr(4));
  else
    o = engine_.find_path(path);
  if (!o && error) *error = "no object at '" + path + "'";
  return o;
}

bool Console::screenshot(const std::string& path, std::string* error) {
  if (!screenshot_) {
    if (error) *error = "screenshot needs the game in a window; headless there is nothing drawn";
    return false;
  }
  std::string why;
  if (!screenshot_(path, &why)) {
    if (error) *error = why.empty() ? path + ": cannot write the screenshot" : why;
    return false;
  }
  return true;
}

void Console::advance_frames(long n) {
  for (long i = 0; i < n; ++i) {
    engine_.frame_seconds(frame_seconds_);
    if (after_frame_) after_frame_();
  }
}

bool Console::advance_seconds(double s, bool real, std::string* error) {
  const double start = real ? engine_.time().real_time : engine_.time().time;
  // Frames until that much time has passed; frozen scaled time is an error, not a hang.
  long guard = 0;
  const long limit = static_cast<long>(s / frame_seconds_ * 4) + 1000;
  while ((real ? engine_.time().real_time : engine_.time().time) - start < s - 1e-9) {
    if (!real && engine_.time_scale() == 0 && guard > 0) {
      if (error) *error = "game time is frozen (time scale 0); use realseconds or frames";
      return false;
    }
    engine_.frame_seconds(frame_seconds_);
    if (after_frame_) after_frame_();
    if (++guard > limit) {
      if (error) *error = "time did not advance";
      return false;
    }
  }
  return true;
}

bool Console::query(const Args& a, json* value, std::string* error) {
  if (a.empty()) {
    *error = "empty query";
    return false;
  }
  const std::string& q = a[0];
  auto need_arg = [&]() {
    if (a.size() < 2) *error = q + " needs an argument";
    return a.size() >= 2;
  };
  if (q == "get") {
    if (!need_arg()) return false;
    FieldRef ref;
    if (!split_target(*this, a[1], false, &ref, error)) return false;
    if (!ref.component) {
      *error = "GameObject has no fields";
      return false;
    }
    json whole = field_value(*this, ref);
    json* slot = walk(whole, ref.rest, error);
    if (!slot) return false;
    *value = *slot;
    return true;
  }
  if (q == "key") {
    if (!need_arg()) return false;
    *value = settings().read_int(a[1]);
    return true;
  }
  if (q == "timescale") {
    *value = engine_.time_scale();
    return true;
  }
  if (q == "scene") {
    *value = engine_.scene_name();
    return true;
  }
  if (q == "exists") {
    if (!need_arg()) return false;
    *value = find(a[1], nullptr) != nullptr;
    return true;
  }
  if (q == "active" || q == "pos" || q == "rot") {
    if (!need_arg()) return false;
    Object* o = find(a[1], error);
    if (!o) return false;
    if (q == "active") *value = o->active();
    if (q == "pos") *value = vec3_json(o->position());
    if (q == "rot") *value = vec3_json(o->euler_angles());
    return true;
  }
  *error = "'" + q + "' is not a query (get, key, active, pos, rot, timescale, exists, scene)";
  return false;
}

ConsoleResult Console::run(const std::string& line) {
  const auto hash = line.find('#');
  // '#' starts a comment unless inside quotes or a path occurrence ("Wheel#1").
  std::string text = line;
  if (hash != std::string::npos && (hash == 0 || line[hash - 1] == ' ' || line[hash - 1] == '\t'))
    text = line.substr(0, hash);
  auto words = console_words(text);
  if (words.empty()) return ok();
  const auto& t = commands();
  auto it = t.find(words[0]);
  if (it == t.end()) return fail("unknown command '" + words[0] + "' (try help)");
  try {
    return it->second.run(*this, words);
  } catch (const std::exception& e) {
    return fail(e.what());
  }
}

int Console::run_script_text(const std::string& name, const std::string& text, std::ostream& out, std::ostream& err) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    const ConsoleResult r = run(line);
    if (!r.output.empty()) out << r.output << (r.output.back() == '\n' ? "" : "\n");
    if (!r.ok) {
      err << name << ":" << number << ": " << r.error << "\n";
      return 1;
    }
  }
  return 0;
}

int Console::run_script(const std::string& file, std::ostream& out, std::ostream& err) {
  const auto text = read_text_file(file);
  if (!text) {
    err << file << ": cannot read the script\n";
    return 1;
  }
  return run_script_text(file, *text, out, err);
}

}  // namespace zr
