/*
 * Turns typed or scripted lines of text into actions on a running engine. A line is split into
 * words, the first word picks an entry in one shared command table, the word count is checked
 * against that entry's usage text, and the entry's handler runs, with a standard exception
 * becoming a failed result. Handlers look objects up by path and read their values through the
 * number and JSON helpers defined here. Query entries yield JSON, which is either printed or
 * compared by the checking commands. Commands that let time pass step the engine at a set frame
 * length and call the after-frame hook after each step.
 */
#include "app/console.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <fstream>
#include <sstream>

#include "app/console_parts.h"
#include "platform/core/json_limits.h"
#include "platform/core/text.h"
#include "platform/core/engine.h"
#include "platform/scene/assets.h"
#include "platform/ui/pointer.h"

namespace zr {

using nlohmann::json;
using namespace console_parts;

ConsoleLine scan_console_line(const std::string& line, bool comments) {
  // One pass for words, quotes and comments: a quote toggles quoting, \" is a quote inside
  // a word (and neither opens nor closes), and a '#' outside quotes at the start of the line
  // or after a space or tab starts a comment.
  ConsoleLine out;
  // cur collects the word being read, and any records that a quote was seen in it, so that ""
  // still counts as an (empty) word. For example, print "a b" c#d #x gives the words print, a b
  // and c#d, with comment_at 16.
  std::string cur;
  bool quoted = false, any = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    // Must come before the plain quote test, or \" would toggle quoting. A backslash before any
    // other character is kept as ordinary text.
    if (c == '\\' && i + 1 < line.size() && line[i + 1] == '"') {
      cur += '"';
      ++i;
    } else if (c == '"') {
      // A quote does not end the word, so quoted and unquoted pieces that touch join into one. If
      // the closing quote is missing, the rest of the line, spaces included, belongs to the last
      // word.
      quoted = !quoted;
      any = true;
    } else if (comments && c == '#' && !quoted && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
      out.comment_at = i;
      // The character before the '#' was a separator or the line start, so no half-read word is
      // lost here.
      break;
    } else if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
      // '\r' separates words too, so a script with CRLF line ends does not carry it into the last
      // word of each line.
      if (any || !cur.empty()) out.words.push_back(cur);
      cur.clear();
      any = false;
    } else {
      cur += c;
    }
  }
  if (any || !cur.empty()) out.words.push_back(cur);
  return out;
}

std::vector<std::string> console_words(const std::string& line) { return scan_console_line(line, false).words; }

std::string strip_comment(const std::string& line) {
  // Without a comment comment_at is npos, and the min turns that into the whole line. Blanks
  // before the '#' stay in the result.
  return line.substr(0, std::min(line.size(), scan_console_line(line, true).comment_at));
}

namespace console_parts {

// Leaves *out untouched on failure. std::stod throws on empty, non-numeric or out-of-range text,
// which the catch turns into false.
bool parse_number(const std::string& s, double* out) {
  try {
    size_t used = 0;
    const double d = std::stod(s, &used);
    // stod stops at the first character it cannot use, so "5x" is caught by the length test; it
    // also accepts "nan" and "inf", which the finite test refuses.
    if (used != s.size() || !std::isfinite(d)) return false;
    *out = d;
    return true;
  } catch (...) {
    return false;
  }
}

// Both bounds are included, and *out changes only on success.
bool parse_number_in(const std::string& s, double lo, double hi, double* out) {
  double d = 0;
  if (!parse_number(s, &d) || d < lo || d > hi) return false;
  *out = d;
  return true;
}

bool parse_int32(const std::string& s, int32_t* out) {
  double d = 0;
  // A double holds each 32-bit integer exactly, so nothing is rounded on the way. The range test
  // comes before the cast, which would be undefined outside it. "1e3" gives 1000, while "2.5" is
  // refused.
  if (!parse_number_in(s, INT32_MIN, INT32_MAX, &d) || d != std::floor(d)) return false;
  *out = static_cast<int32_t>(d);
  return true;
}

// Reads words [from, to) as one value: 1 2 3 becomes an array of numbers, true a boolean, and
// hello there a string. The line scanner has already removed plain quotes, so "60" arrives here as
// the number 60; \"60\" keeps its quotes and gives a string.
json parse_value(const Args& words, size_t from, size_t to) {
  const std::string joined = join(words, from, to);
  if (to - from > 1) {  // several numbers: a vector
    json arr = json::array();
    bool all = true;
    // One word that is not a number discards the array, and the joined text is then tried as JSON.
    // That is how [1, 2], which the scanner splits at the space, is put back together.
    for (size_t i = from; i < to; ++i) {
      double d;
      if (!parse_number(words[i], &d)) all = false;
      arr.push_back(d);
    }
    if (all) return arr;
  }
  // Refused rather than read: copying or printing it later would overflow the stack.
  if (const auto deep = json_too_deep(joined)) throw std::runtime_error("the value is " + *deep);
  // The depth check stays outside this try, since the catch would swallow its error and return the
  // text as a string.
  try {
    return json::parse(joined);
  } catch (...) {
    return json(joined);  // a bare word is a string
  }
}

// Strings come out bare, without JSON quotes, so the text "60" and the number 60 print alike.
std::string show(const json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

// Puts a single space between words, so longer gaps from the original line are not restored. A
// range past the end is cut short and may give an empty string.
std::string join(const Args& words, size_t from, size_t to) {
  std::string s;
  for (size_t i = from; i < std::min(to, words.size()); ++i) s += (i > from ? " " : "") + words[i];
  return s;
}

json vec3_json(Vec3 v) { return json::array({v.x, v.y, v.z}); }

// Gives the largest number of words, command name included, that a usage text allows. "move PATH X
// Y Z | move PATH onto PATH2" has alternatives of 5 and 4 words, so the answer is 5.
size_t most_words(const std::string& usage) {
  size_t most = 0;
  size_t from = 0;
  for (;;) {  // each " | " alternative
    // The bar needs a space on both sides, so music|effects remains one word with two choices.
    const size_t bar = usage.find(" | ", from);
    const std::string alt = usage.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
    const Args words = console_words(alt);
    for (std::string w : words) {
      // Brackets mark optional words; removing them lets [VALUE] match VALUE below. Optional words
      // count towards the maximum.
      std::erase_if(w, [](char c) { return c == '[' || c == ']'; });
      if (w == "TEXT" || w == "VALUE" || w == "...") return SIZE_MAX;  // takes the rest of the line
    }
    most = std::max(most, words.size());
    if (bar == std::string::npos) return most;
    from = bar + 3;
  }
}

bool parse_float(const std::string& s, float* out) {
  double d = 0;
  // The range is tested while the value is still a double, because converting one beyond FLT_MAX
  // to float is undefined.
  if (!parse_number_in(s, -FLT_MAX, FLT_MAX, &d)) return false;
  *out = static_cast<float>(d);
  return true;
}

// Looks the usage up by the command's own name, a[0]; an empty list or an unknown name gives "bad
// command".
ConsoleResult usage_error(const Args& a) {
  const auto& t = Console::commands();
  const auto it = a.empty() ? t.end() : t.find(a[0]);
  return fail(it == t.end() ? "bad command" : "usage: " + it->second.usage);
}

// The handler for table entries that have only a query, also called by commands that print when no
// new value is given. Going through Console::query keeps the ".x" element suffix working.
ConsoleResult print_query(Console& con, const Args& a) {
  json v;
  std::string error;
  if (!con.query(a, &v, &error)) return fail(error);
  return ok(show(v));
}

}  // namespace console_parts

namespace {



// mode 0 is a full tap, 1 only the pointer going down, 2 only its coming up. Needs a[1], which the
// callers check for first.
ConsoleResult press_cmd(Console& con, const Args& a, int mode) {
  std::string error;
  Object* o = con.find(a[1], &error);
  if (!o) return fail(error);
  if (!o->active()) return fail("'" + a[1] + "' is not active, so a player could not touch it");
  PointerEvent e;
  if (mode == 0) ui::press(*o, e);
  if (mode == 1) ui::press_down(*o, e);
  if (mode == 2) ui::press_up(*o, e, true);
  return ok();
}

// The object named by a[i], or a failed result.
Object* object_at(Console& con, const Args& a, size_t i, ConsoleResult* r) {
  std::string error;
  Object* o = con.find(a[i], &error);
  if (!o) *r = fail(error);
  return o;
}

ConsoleResult help_cmd(Console&, const Args&) {
  std::string s;
  // The table is a std::map, so the commands are listed in name order.
  for (const auto& [name, c] : Console::commands()) s += c.usage + "  -  " + c.help + "\n";
  return ok(s);
}

ConsoleResult load_cmd(Console& con, const Args& a) {
  ZR_NEED(2);
  std::string error;
  if (!con.engine().load_scene_now(a[1], &error)) return fail(error);
  return ok();
}

ConsoleResult frames_cmd(Console& con, const Args& a) {
  ZR_NEED(2);
  double n;
  // The range test keeps the cast to long below in bounds, and the floor test refuses fractions
  // such as 2.5 rather than cutting them. 0 runs no frame.
  if (!parse_number_in(a[1], 0, kMaxFrames, &n) || n != std::floor(n))
    return fail("frames needs a whole count from 0 to 10000000");
  con.advance_frames(static_cast<long>(n));
  return ok();
}

// Shared by seconds and realseconds; a[0] puts the name that was typed into the message.
ConsoleResult advance_cmd(Console& con, const Args& a, bool real) {
  ZR_NEED(2);
  double s;
  std::string error;
  if (!parse_number_in(a[1], 0, kMaxSeconds, &s)) return fail(a[0] + " needs a number from 0 to 86400");
  if (!con.advance_seconds(s, real, &error)) return fail(error);
  return ok();
}
ConsoleResult seconds_cmd(Console& con, const Args& a) { return advance_cmd(con, a, false); }
ConsoleResult realseconds_cmd(Console& con, const Args& a) { return advance_cmd(con, a, true); }

ConsoleResult press_tap_cmd(Console& con, const Args& a) {
  ZR_NEED(2);
  return press_cmd(con, a, 0);
}

ConsoleResult hold_cmd(Console& con, const Args& a) {
  ZR_NEED(2);
  auto r = press_cmd(con, a, 1);
  // Without SECONDS the control stays down, and a later release command lets it go.
  if (!r.ok || a.size() < 3) return r;
  double s;
  std::string error;
  if (!parse_number_in(a[2], 0, kMaxSeconds, &s)) return fail("hold needs a number of seconds from 0 to 86400");
  con.advance_seconds(s, true, &error);
  std::string e2;
  // The object is looked up again because the frames just run may have destroyed it, leaving an
  // earlier pointer dangling. If it is gone there is nothing to let go of, and the command still
  // succeeds.
  if (Object* o = con.find(a[1], &e2)) ui::press_up(*o, {}, true);
  return ok();
}

// Unlike press and hold, this does not ask for an active object, so a control switched off while
// held can still be let go.
ConsoleResult release_cmd(Console& con, const Args& a) {
  ZR_NEED(2);
  ConsoleResult r;
  Object* o = object_at(con, a, 1, &r);
  if (!o) return r;
  ui::press_up(*o, {}, true);
  return ok();
}

// Values the engine would take but that make no sense to it: a rigid body's mass must be
// above 0 (and below what breaks the solver's numbers).
std::string field_check(const Component& c, const std::string& field, const json& value) {
  if (c.class_info().name == "Rigidbody" && field == "mass") {
    constexpr double kMaxMass = 1e6;  // kg; a loaded lorry is a few tens of tonnes
    // is_number comes first because get<double> throws on text. An empty string returned from this
    // function means the value is acceptable.
    if (!value.is_number() || !(value.get<double>() > 0) || value.get<double>() > kMaxMass)
      return "mass must be a number above 0 and at most 1000000 (kg)";
  }
  return {};
}

// Edits a copy: the whole field is read as JSON, the part named by the rest of the path is
// replaced, and the whole is checked and written back. If that part is the second element of [1,
// 2, 3] and the value is 5, then [1, 5, 3] is written.
ConsoleResult set_cmd(Console& con, const Args& a) {
  ZR_NEED(3);
  FieldRef ref;
  std::string error;
  if (!split_target(con, a[1], false, &ref, &error)) return fail(error);
  if (!ref.component) return fail("GameObject has no fields; use activate/deactivate/move");
  json whole = field_value(con, ref);
  // slot points into whole, so whole must stay alive and keep its shape until the new value is
  // stored.
  json* slot = walk(whole, ref.rest, &error);
  if (!slot) return fail(error);
  *slot = parse_value(a, 2, a.size());
  if (std::string why = field_check(*ref.component, ref.field->name, whole); !why.empty()) return fail(a[1] + ": " + why);
  try {
    set_field_value(con, ref, whole);
  } catch (const std::exception& e) {
    return fail(a[1] + ": " + e.what());
  }
  // Runs only after a successful write, so the component can react to its new values.
  ref.component->on_validate();
  return ok();
}

// The word of a call as the operation's argument kind.
bool call_arg(Console& con, const OpInfo& op, const std::string& raw, Arg* arg, std::string* error) {
  double d = 0;
  switch (op.arg) {
    case ArgKind::None: return true;
    case ArgKind::Int: {
      int32_t i = 0;
      // The comma expression sets the message and returns false in one statement; the cases below
      // use the same form.
      if (!parse_int32(raw, &i)) return *error = op.name + " takes a 32-bit integer", false;
      *arg = i;
      return true;
    }
    case ArgKind::Float:
      if (!parse_number_in(raw, -FLT_MAX, FLT_MAX, &d)) return *error = op.name + " takes a number", false;
      *arg = static_cast<float>(d);
      return true;
    case ArgKind::Bool:
      if (raw != "true" && raw != "false") return *error = op.name + " takes true or false", false;
      *arg = raw == "true";
      return true;
    case ArgKind::String: *arg = raw; return true;
    case ArgKind::Object: {
      Object* t = con.find(raw, error);
      if (!t) return false;
      *arg = Handle<Object>(t);
      return true;
    }
  }
  return true;
}

ConsoleResult call_cmd(Console& con, const Args& a) {
  ZR_NEED(2);
  FieldRef ref;
  std::string error;
  if (!split_target(con, a[1], true, &ref, &error)) return fail(error);
  // A path that names no component calls an operation of the object itself, found in the
  // registry's object class.
  const ClassInfo& cls = ref.component ? ref.component->class_info() : Registry::global().object_class();
  const OpInfo* op = cls.op(ref.op);
  if (!op) return fail(cls.name + " has no operation '" + ref.op + "'");
  Arg arg;
  // A missing argument is passed as "", which the number and boolean kinds refuse and the string
  // kind accepts as empty text.
  if (!call_arg(con, *op, a.size() > 2 ? a[2] : "", &arg, &error)) return fail(error);
  call_operation(*ref.object, cls, *op, arg);
  return ok();
}

ConsoleResult move_cmd(Console& con, const Args& a) {
  ZR_NEED(3);
  ConsoleResult r;
  Object* o = object_at(con, a, 1, &r);
  if (!o) return r;
  // The third word picks the form: onto copies both position and rotation from the other object,
  // while three numbers set the position only.
  if (a[2] == "onto") {
    ZR_NEED(4);
    Object* t = object_at(con, a, 3, &r);
    if (!t) return r;
    o->set_position(t->position());
    o->set_rotation(t->rotation());
    return ok();
  }
  ZR_NEED(5);
  float x, y, z;
  // All three numbers are read before the object is touched, so a bad one leaves it where it was.
  if (!parse_float(a[2], &x) || !parse_float(a[3], &y) || !parse_float(a[4], &z))
    return fail("move needs three numbers a float can hold");
  o->set_position(Vec3(x, y, z));
  return ok();
}

ConsoleResult set_active_cmd(Console& con, const Args& a, bool on) {
  ZR_NEED(2);
  ConsoleResult r;
  Object* o = object_at(con, a, 1, &r);
  if (!o) return r;
  o->set_active(on);
  return ok();
}
ConsoleResult activate_cmd(Console& con, const Args& a) { return set_active_cmd(con, a, true); }
ConsoleResult deactivate_cmd(Console& con, const Args& a) { return set_active_cmd(con, a, false); }

ConsoleResult screenshot_cmd(Console& con, const Args& a) {
  ZR_NEED(2);
  std::string error;
  if (!con.screenshot(a[1], &error)) return fail(error);
  return ok("saved " + a[1]);
}

// Writes one line per object, parents before children, indented two spaces a level. An inactive
// child tagged Key with an AudioSource reads "  [Door] #Key  (AudioSource)".
void tree_lines(const Object& o, int depth, std::string& out) {
  std::string comps;
  for (const auto& c : o.components()) comps += (comps.empty() ? "" : ", ") + c->class_info().name;
  out += std::string(depth * 2, ' ') + (o.active() ? o.name() : "[" + o.name() + "]");
  if (o.tag() != "Untagged") out += " #" + o.tag();
  if (!comps.empty()) out += "  (" + comps + ")";
  out += "\n";
  for (size_t i = 0; i < o.child_count(); ++i) tree_lines(*o.child(i), depth + 1, out);
}

ConsoleResult tree_cmd(Console& con, const Args& a) {
  std::string out;
  if (a.size() >= 2) {
    ConsoleResult r;
    Object* o = object_at(con, a, 1, &r);
    if (!o) return r;
    tree_lines(*o, 0, out);
  } else {
    // Without a path, the trees of all root objects are printed one after another.
    for (const auto& root : con.engine().roots()) tree_lines(*root, 0, out);
  }
  return ok(out);
}

ConsoleResult print_cmd(Console&, const Args& a) { return ok(join(a, 1)); }

// The usage texts are more than help: run_words takes the word limit from them through most_words.
// A command that gains an argument must show it there, or lines using it are refused.
void add_base_commands(Table& t) {
  t["help"] = {"help", "lists the commands", help_cmd};
  t["load"] = {"load SCENE", "loads a scene now", load_cmd};
  t["frames"] = {"frames N", "advances N frames", frames_cmd};
  t["seconds"] = {"seconds S", "advances S seconds of scaled (game) time", seconds_cmd};
  t["realseconds"] = {"realseconds S", "advances S seconds of real time", realseconds_cmd};
  t["press"] = {"press PATH", "taps a control (down, up, click) as a touch would", press_tap_cmd};
  t["hold"] = {"hold PATH [SECONDS]",
               "puts a pointer down on a control; with SECONDS, holds it that long (real time) and lets go", hold_cmd};
  t["release"] = {"release PATH", "lets go of a held control", release_cmd};
  t["set"] = {"set PATH.Component.field VALUE", "sets a field (JSON value, or words)", set_cmd};
  t["call"] = {"call PATH.Component.Operation [ARG]", "calls a named operation", call_cmd};
  t["move"] = {"move PATH X Y Z | move PATH onto PATH2", "moves an object to a position or onto another object",
               move_cmd};
  t["activate"] = {"activate PATH", "activates an object", activate_cmd};
  t["deactivate"] = {"deactivate PATH", "deactivates an object", deactivate_cmd};
  t["screenshot"] = {"screenshot FILE", "draws the scene as it is now into a PNG file (in a window only)",
                     screenshot_cmd};
  t["tree"] = {"tree [PATH]", "prints the object tree (inactive objects in brackets)", tree_cmd};
  t["print"] = {"print TEXT", "prints TEXT", print_cmd};
}

}  // namespace

const Console::Table& Console::commands() {
  // Built once, on the first call, and constant afterwards, so references and iterators into it
  // stay valid.
  static const Table t = [] {
    Table all;
    add_base_commands(all);
    add_query_commands(all);
    add_check_commands(all);
    add_object_commands(all);
    add_component_commands(all);
    add_render_commands(all);
    add_drive_commands(all);
    // Fills in the handler for query-only entries, so run_words can call run without testing it.
    // Must follow the add functions above.
    for (auto& [name, c] : all)
      if (!c.run) c.run = print_query;
    return all;
  }();
  return t;
}

Console::Console(Engine& engine) : engine_(engine) {}

bool Console::screenshot(const std::string& path, std::string* error) {
  // The hook is empty unless set_screenshot was called. error may be null in this method, hence
  // the tests before writing to it.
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
  // Time is measured as a difference on the chosen clock, which may already be well past zero.
  const double start = real ? engine_.time().real_time : engine_.time().time;
  // Frames until that much time has passed; frozen scaled time is an error, not a hang.
  long guard = 0;
  // Four times the expected frame count plus 1000: 1 second at 1/60 allows 1240 frames. This ends
  // the loop when the clock creeps or stands still for a reason other than a zero time scale.
  const long limit = static_cast<long>(s / frame_seconds_ * 4) + 1000;
  // The 1e-9 margin keeps rounding in the summed frame times from costing an extra frame. With s
  // at 0 no frame runs.
  while ((real ? engine_.time().real_time : engine_.time().time) - start < s - 1e-9) {
    // guard > 0 lets one frame run first, since that frame may set the time scale going again.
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
  const auto& t = commands();
  const auto it = t.find(a[0]);
  if (it == t.end() || !it->second.query) {
    std::string names;
    for (const auto& [name, c] : t)
      if (c.query) names += (names.empty() ? "" : ", ") + name;
    *error = "'" + a[0] + "' is not a query (" + names + ")";
    return false;
  }
  // "pos Car .y": one element of the value.
  const int axis = a.size() >= 3 ? axis_index(a.back()) : -1;
  // axis is -1 when the last word picks no element, and the query then gets the words unchanged.
  if (axis < 0) return it->second.query(*this, a, value, error);
  // For pos Car .y the query runs as pos Car; if that gives [1, 2, 3], axis 1 picks 2.
  json whole;
  if (!it->second.query(*this, Args(a.begin(), a.end() - 1), &whole, error)) return false;
  if (!whole.is_array() || static_cast<size_t>(axis) >= whole.size()) {
    *error = "'" + a.back() + "' picks an element of a vector; got " + show(whole);
    return false;
  }
  *value = whole[static_cast<size_t>(axis)];
  return true;
}

ConsoleResult Console::run(const std::string& line) { return run_words(scan_console_line(line, true).words); }

// Takes words as they are, without scanning again, so a command that runs another, like
// expect-fail, keeps quoted words whole.
ConsoleResult Console::run_words(const std::vector<std::string>& words) {
  if (words.empty()) return ok();
  const auto& t = commands();
  auto it = t.find(words[0]);
  if (it == t.end()) return fail("unknown command '" + words[0] + "' (try help)");
  // A word past what the command takes is a mistake worth hearing of, not one to ignore.
  if (words.size() > most_words(it->second.usage))
    return fail("too many arguments for " + words[0] + " (usage: " + it->second.usage + ")");
  try {
    return it->second.run(*this, words);
  } catch (const std::exception& e) {
    // Handlers may throw, as parse_value does on too deep a value; turning that into a failure
    // lets a script report its line.
    return fail(e.what());
  }
}

int Console::run_script_text(const std::string& name, const std::string& text, std::ostream& out, std::ostream& err) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Blank and comment lines are counted too, so the number in an error matches the line in the
    // file.
    ++number;
    const ConsoleResult r = run(line);
    // Output is written before the failure test, so whatever a failing command printed still
    // appears, ending in exactly one added newline if it had none.
    if (!r.output.empty()) out << r.output << (r.output.back() == '\n' ? "" : "\n");
    if (!r.ok) {
      err << name << ":" << number << ": " << r.error << "\n";
      return 1;
    }
  }
  return 0;
}

int Console::run_script(const std::string& file, std::ostream& out, std::ostream& err) {
  // The whole file is read before its first line runs, so commands that write files cannot change
  // the script midway.
  const auto text = read_text_file(file);
  if (!text) {
    err << file << ": cannot read the script\n";
    return 1;
  }
  return run_script_text(file, *text, out, err);
}

}  // namespace zr
