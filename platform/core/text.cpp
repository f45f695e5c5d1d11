/*
 * Two separate helpers make text fit for a log line, working on bytes without checking that they
 * are valid UTF-8.
 */
#include "platform/core/text.h"

#include <cstdio>
#include <string>

namespace zr {

std::string printable(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  out += '"';
  // Unsigned, so UTF-8 bytes from 0x80 up pass through unchanged.
  for (unsigned char c : s) {
    if (c < 0x20 || c == 0x7f || c == '"' || c == '\\') {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
  return out;
}

std::string short_text(std::string_view s, std::size_t max) {
  if (s.size() <= max) return std::string(s);
  // Cutting "abcé" (5 bytes) at 4 would split the é, so 3 is used.
  std::size_t cut = max;
  while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;  // inside a character
  return std::string(s.substr(0, cut)) + "... (" + std::to_string(s.size()) + " bytes)";
}

}  // namespace zr
