// Animator controller files on arbitrary text: an error, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/anim/controller.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    zr::anim::parse_controller_text(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
  } catch (const zr::anim::ControllerError&) {
  }
  return 0;
}
