// Recording files on arbitrary bytes: a one-line reason or a recording, never a crash and
// never a read past the end; what reads back writes out and reads back the same again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/replay/recording.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const zr::replay::ReadResult r = zr::replay::decode(data, size);
  if (!r.recording) {
    if (r.error.empty() || r.error.find('\n') != std::string::npos) std::abort();
    return 0;
  }
  const std::vector<std::uint8_t> again = zr::replay::encode(*r.recording);
  const zr::replay::ReadResult back = zr::replay::decode(again);
  if (!back.recording || zr::replay::encode(*back.recording) != again) std::abort();
  return 0;
}
