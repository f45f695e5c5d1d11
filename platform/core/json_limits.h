#pragma once
// Limits on JSON that comes from content or from a console line. The parser itself copes
// with any depth, but copying, printing and walking a parsed value recurse, so a value
// nested a hundred thousand deep would overflow the stack long after it was read.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace zr {

inline constexpr int kMaxJsonDepth = 1024;
// How deep objects may nest through "children" (each level is two JSON levels).
inline constexpr int kMaxObjectDepth = 256;

// Why text nests arrays and objects deeper than max_depth ("nested deeper than 1024 levels at
// line 3, column 9"), or nullopt when it does not. Brackets inside strings do not count.
std::optional<std::string> json_too_deep(std::string_view text, int max_depth = kMaxJsonDepth);

// A value for an error line: its JSON text cut to a short prefix (see short_text).
std::string quote_value(const nlohmann::json& v);

}  // namespace zr
