#pragma once
// Pieces shared by the console's command files (not for use outside app/console*).
#include <string>

#include <nlohmann/json.hpp>

#include "app/console.h"
#include "platform/core/engine.h"

namespace zr::console_parts {

using Args = Console::Args;
using Table = Console::Table;
using nlohmann::json;

inline ConsoleResult ok(std::string out = {}) { return {true, std::move(out), {}}; }
inline ConsoleResult fail(std::string why) { return {false, {}, std::move(why)}; }

// "usage: ..." of the command a[0], from its entry in the command table (usages are
// written there once).
ConsoleResult usage_error(const Args& a);
// Fails with the command's usage when it has fewer than n words.
inline ConsoleResult need(const Args& a, size_t n) { return a.size() < n ? usage_error(a) : ok(); }
// Older commands name their usage here too; the table's text is the one shown.
#define ZR_NEED(n, ...) \
  if (auto r = need(a, n); !r.ok) return r

// A finite number written out whole ("inf", "nan" and trailing text are refused).
bool parse_number(const std::string& s, double* out);
// A finite number within lo..hi.
bool parse_number_in(const std::string& s, double lo, double hi, double* out);
// A whole number that fits a 32-bit integer.
bool parse_int32(const std::string& s, int32_t* out);
// A finite number a float can hold.
bool parse_float(const std::string& s, float* out);
// The most words a command line of this usage may have (SIZE_MAX when its last part,
// TEXT, VALUE or ..., takes the rest of the line).
size_t most_words(const std::string& usage);

// Bounds of the time-advancing commands: large enough for any scripted session, small
// enough that a typo cannot run for days or overflow the frame clock.
inline constexpr double kMaxFrames = 10'000'000;
inline constexpr double kMaxSeconds = 86'400;
// Words from..to as one value: several numbers make an array, then JSON, else the words
// as text.
json parse_value(const Args& words, size_t from, size_t to);
// Text as it is, anything else as JSON.
std::string show(const json& v);
// Words from `from` on, joined by single spaces.
std::string join(const Args& words, size_t from, size_t to = std::string::npos);
json vec3_json(Vec3 v);
// Runs a query command and prints its value.
ConsoleResult print_query(Console& con, const Args& a);

// ---- paths (console_paths.cpp) -----------------------------------------------------
// "Path/To/Obj.Component.field[1].sub": the object, its component, the field and the rest.
struct FieldRef {
  Object* object = nullptr;
  Component* component = nullptr;  // null for the GameObject pseudo-component
  const FieldInfo* field = nullptr;
  std::string rest;  // "[1].sub" navigation inside the field's value
  std::string op;    // for call: the operation name
};
bool split_target(Console& con, const std::string& text, bool want_op, FieldRef* out, std::string* error);
// "Path/To/Obj.Component": the object and its first component of that class.
bool split_component(Console& con, const std::string& text, Object** object, Component** component,
                     std::string* error);
// Walks "[1].sub[0]" (and ".x" .. ".w" inside a vector) in a JSON value; null where it
// leads nowhere.
json* walk(json& v, const std::string& rest, std::string* error);
// The field's whole value, as a scene file would hold it.
json field_value(Console& con, const FieldRef& ref);
// Writes a whole value back into the field (throws with the codec's complaint).
void set_field_value(Console& con, const FieldRef& ref, const json& value);
// ".x" -> 0 ... ".w" -> 3, else -1.
int axis_index(const std::string& word);

// ---- checks (console_checks.cpp) ---------------------------------------------------
// Index of the first comparison word (== != < <= > >= ~) at or after `from`, else 0.
size_t find_op(const Args& a, size_t from);
// Compares a query's value with words[at + 1 .. end) under the operator words[at]. Returns
// false on a comparison that makes no sense (ordering a non-number); *pass says whether it
// holds and *want is the value compared against.
bool compare(const json& got, const Args& words, size_t at, size_t end, bool* pass, json* want,
             std::string* error);

// ---- the command groups ------------------------------------------------------------
void add_query_commands(Table& t);     // console_queries.cpp
void add_check_commands(Table& t);     // console_checks.cpp
void add_object_commands(Table& t);    // console_objects.cpp
void add_component_commands(Table& t); // console_components.cpp: animators, sounds
void add_render_commands(Table& t);    // console_render.cpp: the renderer's passes
void add_drive_commands(Table& t);     // console_drive.cpp: the drive at a glance

}  // namespace zr::console_parts
