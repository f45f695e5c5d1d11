#pragma once
// The game's one key map and the scene's bindings of keys to on-screen controls.
//
// key_map() lists every action a key or pad control can take and its keys; the settings
// screen shows it. A scene binds an action (or a single key) to a control: holding a bound
// key holds the control exactly as a finger on it would (the same press notifications).
//   "KeyBindings": {"bindings": [{"action": "back", "target": "Canvas/PauseButton"},
//                                {"key": "F5", "target": "Canvas/Debug"}]}
// A key presses one control only, so it never does two things at once: of the bindings
// whose target is shown, those of the KeyBindings with the highest `priority` count (a panel
// opened over others gives its own a higher one), and among them the first listed wins:
// list the control of the panel in front first.
// Key names are SDL's ("Left", "A", "Space", "Escape", "Return") or a pad control:
// "PadGas" (right trigger), "PadBrake" (left trigger), "PadLeft"/"PadRight" (stick or
// d-pad), "PadUp"/"PadDown" (d-pad), "PadA", "PadB", "PadX", "PadY", "PadStart", "PadBack".
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"

namespace zr {

struct KeyAction {
  std::string name;               // what scenes bind: "gas", "back", ...
  std::string label;              // what the player reads
  std::vector<std::string> keys;  // as written for the player; matched by normalize_key_name
};

// Every action, in the order the settings screen shows them.
const std::vector<KeyAction>& key_map();
const KeyAction* find_key_action(std::string_view name);
// Whether the key (any spelling) is one of the action's keys.
bool action_has_key(std::string_view action, const std::string& key);

struct KeyBinding {
  std::string key;     // one key, or
  std::string action;  // every key of a key_map() action
  Handle<Object> target;
  // A key already down when the target appears presses it then, as a finger still on the
  // screen would (the gas held through the moment the driving controls come on). Off for
  // buttons that act on release, so a key held across screens never clicks the next one.
  bool press_when_shown = false;
  bool matches(const std::string& normalized_key) const;
  static void describe(RecordBuilder<KeyBinding>& b) {
    b.field("key", &KeyBinding::key)
        .field("action", &KeyBinding::action)
        .field("target", &KeyBinding::target)
        .field("press_when_shown", &KeyBinding::press_when_shown);
  }
};

// Read like any record, then the action is checked against the key map.
template <>
struct CodecFor<KeyBinding> {
  static const Codec* get();
};

class KeyBindings : public Component {
 public:
  ZR_COMPONENT(KeyBindings);
  std::vector<KeyBinding> bindings;
  int32_t priority = 0;  // higher wins over every binding of a lower one
  static void describe(ClassBuilder<KeyBindings>& c);

  void bind(std::string key, Object* target) { bindings.push_back({std::move(key), {}, Handle<Object>(target)}); }
  void bind_action(std::string action, Object* target) { bindings.push_back({{}, std::move(action), Handle<Object>(target)}); }
};

// The canonical form of a key name, so "left", "LEFT" and "Left" match.
std::string normalize_key_name(const std::string& name);

}  // namespace zr
