#pragma once
// The serial context for writing a loaded scene out (saving it, listing it): references are
// written by path and nothing is read back, so lookups answer none.
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/codec.h"
#include "platform/core/object.h"

namespace zr {

class WriteContext final : public SerialContext {
 public:
  [[noreturn]] void fail(const std::string& problem) override { throw std::runtime_error(problem); }
  void defer(std::function<void()> f) override { f(); }
  Object* find_object(std::string_view) override { return nullptr; }
  std::string object_path(const Object* o) override { return o ? o->path() : std::string(); }
  void push_field(std::string_view) override {}
  void pop_field() override {}
};

}  // namespace zr
