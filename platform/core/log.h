#pragma once
// The engine's debug log line sink. The app points it at the services log; by default
// lines go to stderr.
#include <functional>
#include <string_view>

namespace zr {

void log_line(std::string_view line);
void set_log_sink(std::function<void(std::string_view)> sink);

}  // namespace zr
