#include "platform/render/quality.h"

#include <algorithm>
#include <cctype>

namespace zr {

const std::vector<RenderQuality>& quality_presets() {
  // Default draws the scene at full scale: measured on llvmpipe (1280x720, 2 threads), the
  // scaled target's blit up to the window cost more than the fragments it saved (a median
  // of 20.5-22.1 ms at 0.75 against 18.8 ms at 1). --render-scale still lowers it.
  static const std::vector<RenderQuality> presets = {
      {"Default", false, 2048, 70, 1.0f},
      {"High", true, 2048, 70, 1.0f},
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
