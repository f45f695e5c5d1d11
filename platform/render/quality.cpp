#include "platform/render/quality.h"

#include <algorithm>
#include <cctype>

namespace zr {

const std::vector<RenderQuality>& quality_presets() {
  // Default draws the scene at half the window's resolution. Measured on llvmpipe (1280x720,
  // 2 threads, the career's first level): 0.5 holds 60 fps with the 95th percentile under
  // 20 ms; 0.6 and 0.75 hold the median but not the slow scenes. The upscale costs about
  // 3 ms of the frame at any scale below 1. "--render-scale auto" or the settings' quality
  // "Auto" let the frame rate choose instead. Default reads textures from one mip level,
  // which looks the same at street distances. High's shadow map is 1024 texels over a 50 m
  // box centred ahead of the vehicle, where the camera looks (4.9 cm a texel): on llvmpipe
  // 2048 over 70 m, half of it behind the camera, cost twice the frame time of no map at all.
  static const std::vector<RenderQuality> presets = {
      {"Default", false, 2048, 70, 0.5f, false},
      {"High", true, 1024, 50, 1.0f, true},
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
