#pragma once
// Text that came from outside (keys, addresses) made safe for one log line: quoted, with
// control characters, quotes and backslashes escaped so it cannot fake extra lines.
#include <string>
#include <string_view>

namespace zr {

std::string printable(std::string_view s);

}  // namespace zr
