// Queries: commands that print a value and that expect and wait-until can compare.
#include <algorithm>
#include <cmath>

#include "app/console_parts.h"
#include "platform/core/log.h"
#include "platform/store/settings.h"
#include "platform/ui/widgets.h"

namespace zr::console_parts {

namespace {

// Reads a[0] for the message, so the caller must pass at least the command word. The error is
// written only on failure.
bool need_arg(const Args& a, std::string* error) {
  if (a.size() < 2) *error = a[0] + " needs an argument";
  return a.size() >= 2;
}

Object* object_arg(Console& con, const Args& a, std::string* error) {
  return need_arg(a, error) ? con.find(a[1], error) : nullptr;
}

// Turns the whole field into JSON first and then walks into it:
// `Path/To/Obj.Component.field[1].sub` gives the value of `field`, and ref.rest `[1].sub` picks
// the part that is returned.
bool get_query(Console& con, const Args& a, json* value, std::string* error) {
  if (!need_arg(a, error)) return false;
  FieldRef ref;
  if (!split_target(con, a[1], false, &ref, error)) return false;
  // The GameObject pseudo-component leaves ref.component null, so it is refused before field_value
  // is asked for anything.
  if (!ref.component) {
    *error = "GameObject has no fields";
    return false;
  }
  json whole = field_value(con, ref);
  // slot points into `whole`, which dies with this call, so the value has to be copied out before
  // returning.
  json* slot = walk(whole, ref.rest, error);
  if (!slot) return false;
  *value = *slot;
  return true;
}

// Counts lines, not occurrences: a line holding the text twice adds one. The match is
// case-sensitive, and an empty text matches every line.
size_t count_log_lines(const std::string& text) {
  const auto lines = log().lines();
  return static_cast<size_t>(
      std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

// Accepts just the two exact words; `True` or `1` is refused and *out is left unwritten, so
// callers must check the result before using it.
bool parse_bool(const std::string& s, bool* out) {
  if (s != "true" && s != "false") return false;
  *out = s == "true";
  return true;
}

// rot PATH X Y Z sets; rot PATH [.x] prints.
ConsoleResult rot_cmd(Console& con, const Args& a) {
  // Setting takes all three angles, five words with the command and the path. `rot PATH 10 20` has
  // four, so it goes to the query and turns nothing.
  if (a.size() < 5) return print_query(con, a);
  std::string error;
  Object* o = con.find(a[1], &error);
  if (!o) return fail(error);
  float x, y, z;
  // All three numbers are parsed before the object is touched, so a bad third one leaves the
  // rotation as it was.
  if (!parse_float(a[2], &x) || !parse_float(a[3], &y) || !parse_float(a[4], &z))
    return fail("rot needs three numbers (degrees)");
  o->set_euler_angles(Vec3(x, y, z));
  return ok();
}

ConsoleResult enabled_cmd(Console& con, const Args& a) {
  if (a.size() < 3) return print_query(con, a);
  Object* o = nullptr;
  Component* c = nullptr;
  std::string error;
  if (!split_component(con, a[1], &o, &c, &error)) return fail(error);
  // Has no value until parse_bool succeeds, so the early return below must stay ahead of
  // set_enabled.
  bool on;
  if (!parse_bool(a[2], &on)) return fail("enabled takes true or false");
  c->set_enabled(on);
  return ok();
}

// A lookup that finds nothing has already put its reason in *error through object_arg; *v is then
// left alone. pos_query and rot_query follow the same pattern.
bool active_query(Console& con, const Args& a, json* v, std::string* error) {
  Object* o = object_arg(con, a, error);
  if (o) *v = o->active();
  return o != nullptr;
}

// Where a UI element takes a touch, in screen pixels from the top left: a driver outside
// the game (the browser test) taps there.
bool touch_rect_query(Console& con, const Args& a, json* v, std::string* error) {
  Object* o = object_arg(con, a, error);
  if (!o) return false;
  const ScreenRect r = ui::touch_rect(*o, ui::screen_size());
  *v = json{{"x", r.x}, {"y", r.y}, {"w", r.w}, {"h", r.h}};
  return true;
}

bool pos_query(Console& con, const Args& a, json* v, std::string* error) {
  Object* o = object_arg(con, a, error);
  if (o) *v = vec3_json(o->position());
  return o != nullptr;
}

bool rot_query(Console& con, const Args& a, json* v, std::string* error) {
  Object* o = object_arg(con, a, error);
  if (o) *v = vec3_json(o->euler_angles());
  return o != nullptr;
}

// A missing object is an answer here, not a failure: the query succeeds with false and no message
// is collected. It fails only when no path was given.
bool exists_query(Console& con, const Args& a, json* v, std::string* error) {
  if (!need_arg(a, error)) return false;
  *v = con.find(a[1], nullptr) != nullptr;
  return true;
}

bool scene_query(Console& con, const Args&, json* v, std::string*) {
  *v = con.engine().scene_name();
  return true;
}

bool enabled_query(Console& con, const Args& a, json* v, std::string* error) {
  if (!need_arg(a, error)) return false;
  Object* o = nullptr;
  Component* c = nullptr;
  if (!split_component(con, a[1], &o, &c, error)) return false;
  *v = c->enabled();
  return true;
}

// A key name is text a player could read back: no NUL or other control characters.
bool bad_key_name(const std::string& k, std::string* error) {
  // The bytes are taken as unsigned so that non-ASCII UTF-8 letters pass. As a signed char, 0xC3
  // would be -61, below 0x20, and the name would be refused.
  if (k.empty() || std::any_of(k.begin(), k.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; })) {
    *error = "a key name is a word without control characters (NUL, tab, newline)";
    return true;
  }
  return false;
}

ConsoleResult key_cmd(Console& con, const Args& a) {
  // Returns from key_cmd with the usage when there are fewer than two words, so a[1] exists below.
  // The macro expects the words to be called `a`.
  ZR_NEED(2);
  std::string why;
  if (bad_key_name(a[1], &why)) return fail(why);
  if (a.size() > 3) return fail("too many arguments for key (usage: key KEY [VALUE])");
  if (a.size() < 3) return print_query(con, a);
  double v;
  // The range is tested on the double because converting one outside int32_t is undefined
  // behaviour. 2147483648 is one past INT32_MAX and is refused; 2.5 differs from its floor, 2, and
  // is refused too.
  if (!parse_number(a[2], &v) || v != std::floor(v) || v < INT32_MIN || v > INT32_MAX)
    return fail("key values are 32-bit integers");
  // Done only once it is on disk, whatever the frame loop defers. In a browser a write that
  // waits on the copy of the last commit to the browser's storage goes in when that is done.
  if (!settings().write_int(a[1], static_cast<int32_t>(v)) || (!settings().flush() && !settings().held_for_copy()))
    return fail("cannot save " + a[1] + " (" +
                (settings().problem().empty() ? std::string("the write failed") : settings().problem()) + ")");
  return ok();
}

// The name passes the same check as in key_cmd, so a key that cannot be written cannot be asked
// for either.
bool key_query(Console&, const Args& a, json* v, std::string* error) {
  if (!need_arg(a, error) || bad_key_name(a[1], error)) return false;
  *v = settings().read_int(a[1]);
  return true;
}

ConsoleResult timescale_cmd(Console& con, const Args& a) {
  if (a.size() < 2) return print_query(con, a);
  double s;
  // Zero is within the range, so a script can stop time with this command.
  if (!parse_number_in(a[1], 0, kMaxTimeScale, &s)) return fail("timescale needs a number from 0 to 100");
  con.engine().set_time_scale(static_cast<float>(s));
  return ok();
}

bool timescale_beneath_query(Console& con, const Args&, json* v, std::string*) {
  *v = con.engine().underlying_time_scale();
  return true;
}

bool pause_held_query(Console& con, const Args&, json* v, std::string*) {
  *v = con.engine().pause_held();
  return true;
}

bool timescale_query(Console& con, const Args&, json* v, std::string*) {
  *v = con.engine().time_scale();
  return true;
}

// TEXT may run over several words: `log-count no window` searches for "no window", the words from
// a[1] on joined by single spaces.
bool log_count_query(Console&, const Args& a, json* v, std::string* error) {
  if (!need_arg(a, error)) return false;
  *v = count_log_lines(join(a, 1));
  return true;
}

// Looks once at the lines logged so far; it does not wait for one to appear.
ConsoleResult log_has_cmd(Console&, const Args& a) {
  ZR_NEED(2);
  const std::string text = join(a, 1);
  if (!count_log_lines(text)) return fail("no log line contains \"" + text + "\"");
  return ok();
}

ConsoleResult log_lacks_cmd(Console&, const Args& a) {
  ZR_NEED(2);
  const std::string text = join(a, 1);
  // The count is kept, not just tested, so that the failure can say how many lines matched.
  const size_t n = count_log_lines(text);
  if (n) return fail(std::to_string(n) + " log line(s) contain \"" + text + "\"");
  return ok();
}

}  // namespace

// An entry holds the usage, the help text, the command and the query. With {} as the command there
// is only a query. Where both are given, the command hands over to print_query when the new value
// is left out, so `rot PATH` prints and `rot PATH 0 90 0` sets. log-has and log-lacks have a
// command alone: they pass or fail and give no value to compare.
void add_query_commands(Table& t) {
  t["get"] = {"get PATH.Component.field [.x]", "prints a field's value (.x .y .z .w: one element of a vector)", {},
              get_query};
  t["active"] = {"active PATH", "prints whether an object is active in the scene", {}, active_query};
  t["pos"] = {"pos PATH [.x]", "prints an object's world position (or one of its coordinates)", {}, pos_query};
  t["rot"] = {"rot PATH [.x] | rot PATH X Y Z", "prints an object's world rotation (Euler degrees), or sets it",
              rot_cmd, rot_query};
  t["touch-rect"] = {"touch-rect PATH", "prints where a UI element takes a touch, in screen pixels ({x y w h})", {},
                     touch_rect_query};
  t["exists"] = {"exists PATH", "prints whether there is an object at PATH", {}, exists_query};
  t["scene"] = {"scene", "prints the running scene's name", {}, scene_query};
  t["enabled"] = {"enabled PATH.Component [true|false]", "prints whether a component is enabled, or switches it",
                  enabled_cmd, enabled_query};
  t["key"] = {"key KEY [VALUE]", "prints a settings-store key, or writes it", key_cmd, key_query};
  t["timescale"] = {"timescale [X]", "prints or sets the global time scale", timescale_cmd, timescale_query};
  t["timescale-beneath"] = {"timescale-beneath", "prints the time scale set beneath a pause hold (the one play resumes at)",
                            {}, timescale_beneath_query};
  t["pause-held"] = {"pause-held", "prints whether a pause hold (pause panel, ad card) freezes the game", {},
                     pause_held_query};
  t["log-count"] = {"log-count TEXT", "prints how many log lines contain TEXT", {}, log_count_query};
  t["log-has"] = {"log-has TEXT", "passes when a log line contains TEXT", log_has_cmd};
  t["log-lacks"] = {"log-lacks TEXT", "passes when no log line contains TEXT", log_lacks_cmd};
}

}  // namespace zr::console_parts
