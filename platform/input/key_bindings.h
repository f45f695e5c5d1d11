#pragma once
// Keys and gamepad controls bound to on-screen controls: holding a bound key holds the
// control exactly as a finger on it would (the same press notifications). Scene data:
//   "KeyBindings": {"bindings": [{"key": "Left", "target": "HUD/SteerLeft"}, ...]}
// Key names are SDL's ("Left", "A", "Space", "Escape", "Return") or a pad control:
// "PadGas" (right trigger), "PadBrake" (left trigger), "PadLeft"/"PadRight" (stick or
// d-pad), "PadUp"/"PadDown" (d-pad), "PadA", "PadB", "PadX", "PadY", "PadStart", "PadBack".
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace zr {

struct KeyBinding {
  std::string key;
  Handle<Object> target;
  static void describe(RecordBuilder<KeyBinding>& b) { b.field("key", &KeyBinding::key).field("target", &KeyBinding::target); }
};

class KeyBindings : public Component {
 public:
  ZR_COMPONENT(KeyBindings);
  std::vector<KeyBinding> bindings;
  static void describe(ClassBuilder<KeyBindings>& c);

  void bind(std::string key, Object* target) { bindings.push_back({std::move(key), Handle<Object>(target)}); }
};

// The canonical form of a key name, so "left", "LEFT" and "Left" match.
std::string normalize_key_name(const std::string& name);

}  // namespace zr
