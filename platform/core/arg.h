#pragma once
// The fixed argument of an operation called by name (buttons, event lists, delayed calls,
// the console): none, int, float, bool, string or object.
#include <cstdint>
#include <string>
#include <variant>

#include "platform/core/handle.h"

namespace zr {

class Object;

enum class ArgKind { None, Int, Float, Bool, String, Object };

using Arg = std::variant<std::monostate, int32_t, float, bool, std::string, Handle<Object>>;

inline ArgKind arg_kind(const Arg& a) { return static_cast<ArgKind>(a.index()); }
const char* arg_kind_name(ArgKind k);

}  // namespace zr
