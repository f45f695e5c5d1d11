#pragma once
// The window-related command-line flags: --windowed, --fullscreen, --size WxH.
#include <string>
#include <string_view>

#include "platform/window/window.h"

namespace zr {

// Parses "1280x720". Rejects sizes outside 64..16384 and anything but two positive integers.
bool parse_window_size(std::string_view text, int& width, int& height);

// Applies one flag (and its value for --size) to the config. Returns 0 when the flag is not a
// window flag, otherwise how many arguments it used (1 or 2); -1 with error set for a bad value.
int apply_window_flag(WindowConfig& config, std::string_view flag, const char* value, std::string* error);

}  // namespace zr
