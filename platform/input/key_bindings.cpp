#include "platform/input/key_bindings.h"

#include <cctype>

namespace zr {

void KeyBindings::describe(ClassBuilder<KeyBindings>& c) { c.field("bindings", &KeyBindings::bindings); }

std::string normalize_key_name(const std::string& name) {
  std::string out;
  out.reserve(name.size());
  for (char ch : name)
    if (ch != ' ' && ch != '_') out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
  if (out == "enter") out = "return";
  if (out == "esc") out = "escape";
  return out;
}

}  // namespace zr
