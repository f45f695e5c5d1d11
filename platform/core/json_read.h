#pragma once
// Reading JSON text into nlohmann::json quickly. The library's own parser reads a character
// at a time through an adapter and converts numbers with strtod; a city of thousands of
// objects spends most of its load there. parse_json reads plain documents (ASCII strings
// with the short escapes, numbers, literals) itself and hands anything else (other escapes,
// bytes above 127, any mistake) to the library, so the value, or the error thrown, is
// exactly the library's.
#include <string_view>

#include <nlohmann/json.hpp>

namespace zr {

// Same result as nlohmann::json::parse(text), same exceptions.
nlohmann::json parse_json(std::string_view text);

}  // namespace zr
