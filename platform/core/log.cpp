#include "platform/core/log.h"

#include <cstdio>
#include <string>

namespace zr {

namespace {
std::function<void(std::string_view)>& sink() {
  static std::function<void(std::string_view)> s;
  return s;
}
}  // namespace

void log_line(std::string_view line) {
  if (sink()) {
    sink()(line);
    return;
  }
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void set_log_sink(std::function<void(std::string_view)> s) { sink() = std::move(s); }

}  // namespace zr
