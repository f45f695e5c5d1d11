/*
 * Holds the table of actions with their keys and decides whether a pressed key belongs to a
 * scene's binding. A binding is read from JSON by its codec, which refuses an unknown action and a
 * binding that names both or neither of key and action. Matching then goes from
 * KeyBinding::matches() through action_has_key() to the table, comparing key names in the form
 * normalize_key_name() gives them.
 */
#include "platform/input/key_bindings.h"

#include <cctype>

#include <nlohmann/json.hpp>

namespace zr {

const std::vector<KeyAction>& key_map() {
  // Driving and menus share keys (Up is the gas on the road and up in a menu): they are
  // never on screen together.
  static const std::vector<KeyAction> map = {
      {"gas", "Gas", {"Up", "W", "PadGas"}},
      {"brake", "Brake / reverse", {"Down", "S", "PadBrake"}},
      {"left", "Steer left", {"Left", "A", "PadLeft"}},
      {"right", "Steer right", {"Right", "D", "PadRight"}},
      {"handbrake", "Handbrake", {"Space", "PadX"}},
      {"confirm", "Press the highlighted button", {"Return", "PadA"}},
      {"back", "Back: pause, skip, close", {"Escape", "PadB"}},
      {"pause", "Pause / resume", {"PadStart"}},
      {"rescue", "Put the rickshaw back on the road", {"R", "PadY"}},
      {"next", "Next button", {"Tab"}},
      {"overlay", "Frame-time overlay", {"F3"}},
      {"screenshot", "Screenshot", {"F12"}},
  };
  return map;
}

// Action names are compared exactly, case included, unlike key names. The result points into the
// static table, which does not change once built, so it stays valid; an unknown name gives null.
const KeyAction* find_key_action(std::string_view name) {
  for (const KeyAction& a : key_map())
    if (a.name == name) return &a;
  return nullptr;
}

bool action_has_key(std::string_view action, const std::string& key) {
  const KeyAction* a = find_key_action(action);
  if (!a) return false;
  const std::string k = normalize_key_name(key);
  for (const std::string& each : a->keys)
    if (normalize_key_name(each) == k) return true;
  return false;
}

// The argument must already have been through normalize_key_name(): a raw "Esc" would miss a
// binding to "Escape", whose normalized form is "escape".
bool KeyBinding::matches(const std::string& normalized_key) const {
  if (!key.empty() && normalize_key_name(key) == normalized_key) return true;
  return !action.empty() && action_has_key(action, normalized_key);
}

namespace {
struct BindingCodec final : Codec {
  std::vector<RecordField> fields;
  BindingCodec() {
    RecordBuilder<KeyBinding> b(fields);
    KeyBinding::describe(b);
  }
  std::string type_name() const override { return "key binding"; }
  void read(void* field, const nlohmann::json& v, SerialContext& ctx) const override {
    auto& b = *static_cast<KeyBinding*>(field);
    // Starts from defaults so that nothing the target held before is left over.
    b = KeyBinding{};
    detail::read_fields(fields, field, v, ctx, "key binding");
    if (!b.action.empty() && !find_key_action(b.action)) {
      ctx.push_field("action");
      // The text repeats the table's action names by hand, so a new row in key_map() needs adding
      // here too.
      ctx.fail("unknown action '" + b.action + "' (the key map's actions are gas, brake, left, right, handbrake, "
               "confirm, back, pause, rescue, next, overlay, screenshot)");
    }
    if (b.action.empty() == b.key.empty()) ctx.fail("a key binding names either a key or an action");
  }
  // Only what is set: a binding names a key or an action.
  nlohmann::json write(const void* field, SerialContext& ctx) const override {
    static const KeyBinding none;
    return detail::write_fields(fields, field, &none, ctx);
  }
  void copy(const void* src, void* dst, const CopyMap& map) const override { detail::copy_fields(fields, src, dst, map); }
};
}  // namespace

const Codec* CodecFor<KeyBinding>::get() {
  static BindingCodec c;
  return &c;
}

void KeyBindings::describe(ClassBuilder<KeyBindings>& c) {
  c.field("bindings", &KeyBindings::bindings).field("priority", &KeyBindings::priority);
}

std::string normalize_key_name(const std::string& name) {
  std::string out;
  out.reserve(name.size());
  // The cast to unsigned char matters for non-ASCII bytes: std::tolower is undefined for negative
  // values other than EOF.
  for (char ch : name)
    if (ch != ' ' && ch != '_') out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
  // Aliases come after stripping and lower-casing, so "ENTER" becomes "enter" and then "return".
  if (out == "enter") out = "return";
  if (out == "esc") out = "escape";
  return out;
}

}  // namespace zr
