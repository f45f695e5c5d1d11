#pragma once
// Quality presets: how much of the look a machine can afford. "Default" is for phones and
// software renderers (blob shadows, the scene at half the window's resolution, the UI sharp);
// "High" draws the sun's shadow map at full resolution.
#include <string>
#include <string_view>
#include <vector>

namespace zr {

struct RenderQuality {
  std::string name;
  bool shadow_map = false;
  int shadow_map_size = 2048;  // texels a side
  float shadow_box = 70;       // metres a side, around the player's vehicle
  float render_scale = 1;
  bool fine_filtering = true;  // trilinear textures; off: one mip level read per pixel
};

const std::vector<RenderQuality>& quality_presets();
// nullptr for an unknown name (names are matched without regard to case).
const RenderQuality* find_quality_preset(std::string_view name);

}  // namespace zr
