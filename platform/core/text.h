#pragma once
// Text that came from outside (keys, addresses) made safe for one log line: quoted, with
// control characters, quotes and backslashes escaped so it cannot fake extra lines.
#include <string>
#include <string_view>

namespace zr {

std::string printable(std::string_view s);

// How much of an outside value an error line quotes: enough to recognise it.
inline constexpr std::size_t kQuoteLength = 60;

// The start of s, cut at a UTF-8 character boundary, with "..." and the full length when
// it was cut; not quoted or escaped (see printable).
std::string short_text(std::string_view s, std::size_t max = kQuoteLength);

}  // namespace zr
