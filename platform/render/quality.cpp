#include "platform/render/quality.h"

#include <algorithm>
#include <cctype>

namespace zr {

const std::vector<RenderQuality>& quality_presets() {
  // Default draws the scene at full scale: measured on llvmpipe (1280x720, 2 threads) the
  // upscale to the window (a filtered blit, and since then a plain textured triangle) costs
  // about what the fragments at 0.75 save. --render-scale and "auto" still lower it. Default
  // reads textures from one mip level, which looks the same at street distances.
  static const std::vector<RenderQuality> presets = {
      {"Default", false, 2048, 70, 1.0f, false},
      {"High", true, 2048, 70, 1.0f, true},
  };
  return presets;
}

const RenderQuality* find_quality_preset(std::string_view name) {
  for (const auto& q : quality_presets())
    if (q.name.size() == name.size() &&
        std::equal(name.begin(), name.end(), q.name.begin(),
                   [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); }))
      return &q;
  return nullptr;
}

}  // namespace zr
