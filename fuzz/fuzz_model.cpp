// Binary glTF models on arbitrary bytes: an error naming the file, never a crash or a read
// past a buffer; a model that loads can be measured.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/render/model_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const zr::ModelLoadResult r = zr::parse_glb(std::span<const std::uint8_t>(data, size), "fuzz.glb");
  if (!r.model) return 0;
  zr::Vec3 lo, hi;
  r.model->rest_bounds(lo, hi);
  (void)r.model->triangle_count();
  return 0;
}
