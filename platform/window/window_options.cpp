/*
 * Turns command-line text into WindowConfig fields, one flag per call, with the returned count
 * telling the caller how far to advance. A size is written only after both numbers pass, so a bad
 * value leaves the config as it was.
 */
#include "platform/window/window_options.h"

#include <charconv>

namespace zr {

bool parse_window_size(std::string_view text, int& width, int& height) {
  const auto x = text.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  int w = 0, h = 0;
  const auto a = text.substr(0, x), b = text.substr(x + 1);
  auto r1 = std::from_chars(a.data(), a.data() + a.size(), w);
  auto r2 = std::from_chars(b.data(), b.data() + b.size(), h);
  // from_chars stops at the first character it cannot use, so the end-pointer tests reject
  // trailing text: "1280x720p" leaves r2.ptr at the p and fails.
  if (r1.ec != std::errc() || r1.ptr != a.data() + a.size() || r2.ec != std::errc() || r2.ptr != b.data() + b.size())
    return false;
  if (w < 64 || h < 64 || w > 16384 || h > 16384) return false;
  width = w;
  height = h;
  return true;
}

int apply_window_flag(WindowConfig& config, std::string_view flag, const char* value, std::string* error) {
  if (flag == "--windowed") {
    config.fullscreen = false;
    return 1;
  }
  if (flag == "--fullscreen") {
    config.fullscreen = true;
    return 1;
  }
  if (flag == "--size") {
    // Null is tested before the parse, since a string_view cannot be built from a null pointer.
    if (!value || !parse_window_size(value, config.width, config.height)) {
      if (error) *error = std::string("--size expects WIDTHxHEIGHT (e.g. 1280x720), got '") + (value ? value : "") + "'";
      return -1;
    }
    return 2;
  }
  return 0;
}

}  // namespace zr
