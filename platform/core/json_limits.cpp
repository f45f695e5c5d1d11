/*
 * Measures nesting on raw JSON text and renders values as short, printable text for messages.
 */
#include "platform/core/json_limits.h"

#include "platform/core/text.h"

namespace zr {

// A single loop with a counter, so deep input cannot exhaust the stack here; mismatched brackets
// are not reported.
std::optional<std::string> json_too_deep(std::string_view text, int max_depth) {
  int depth = 0;
  bool in_string = false;
  size_t line = 1, line_start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\') ++i;  // the escaped character cannot end the string
      else if (c == '"') in_string = false;
      continue;
    }
    switch (c) {
      case '"': in_string = true; break;
      case '\n':
        ++line;
        line_start = i + 1;
        break;
      case '[':
      case '{':
        if (++depth > max_depth)
          return "nested deeper than " + std::to_string(max_depth) + " levels at line " + std::to_string(line) +
                 ", column " + std::to_string(i - line_start + 1);
        break;
      case ']':
      case '}':
        // A stray closer leaves depth at zero, so it cannot offset later openers.
        if (depth > 0) --depth;
        break;
      default: break;
    }
  }
  return std::nullopt;
}

std::string quote_value(const nlohmann::json& v) {
  if (v.is_string()) {
    // Cut before escaping, so a huge string is never copied whole.
    const auto& s = v.get_ref<const std::string&>();
    if (s.size() > kQuoteLength) return nlohmann::json(short_text(s)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  // The replace handler keeps invalid UTF-8 from throwing during the dump.
  return short_text(v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace zr
