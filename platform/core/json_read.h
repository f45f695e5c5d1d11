#pragma once
// Reading JSON text into nlohmann::json quickly. The library's own parser reads a character
// at a time through an adapter and converts numbers with strtod; a city of thousands of
// objects spends most of its load there. parse_json reads plain documents (ASCII strings
// with the short escapes, numbers, literals) itself and hands anything else (other escapes,
// bytes above 127, any mistake) to the library, so the value, or the error thrown, is
// exactly the library's.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace zr {

// Same result as nlohmann::json::parse(text), same exceptions.
nlohmann::json parse_json(std::string_view text);
// What a plain document held, gathered while it was read (walking a big tree afterwards
// costs nearly as much as reading it).
struct PlainJsonStats {
  std::string_view counted_key;  // arrays that are the value of a member named so...
  size_t counted = 0;            // ...hold this many elements together
  size_t longest_array = 0;      // elements of the longest array anywhere
};

// The value of a plain document no deeper than 512 levels, else nullopt (the library's
// parser must then read it, and say what is wrong with it if anything is).
std::optional<nlohmann::json> read_plain_json(std::string_view text, PlainJsonStats* stats = nullptr);

// The value of MessagePack bytes as nlohmann::json::to_msgpack writes them, built the way the
// text reader builds (the library's own reader takes longer than reading the text did).
// Anything else is handed to the library: same result as json::from_msgpack, same errors.
nlohmann::json read_packed_json(const std::vector<std::uint8_t>& bytes);

}  // namespace zr
