#pragma once
// Sky materials: a vertical gradient with clouds and the sun's disc, the fog that blends
// distant geometry into it, a tint for the sun light, and how wet or snowy the ground looks. Scenes pick one by preset name or spell the colours out:
//   "dusk"   or   {"preset": "dusk", "fog_density": 0.02}   or   {"top": [..], "horizon": [..], ...}
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/codec.h"
#include "platform/core/math.h"

namespace zr {

struct SkyMaterial {
  std::string name = "clear_day";
  Color top{0.33f, 0.58f, 0.92f, 1};
  Color horizon{0.78f, 0.87f, 0.96f, 1};
  Color ground{0.45f, 0.47f, 0.50f, 1};  // below the horizon (seen from ramps and jumps)
  Color fog_color{0.74f, 0.84f, 0.95f, 1};
  float fog_density = 0.004f;  // exponential-squared fog per metre; 0 turns fog off
  Color sun_tint{1, 0.97f, 0.9f, 1};  // multiplies the directional light's colour
  float cloud_cover = 0.3f;            // 0 a clear sky .. 1 overcast; the sun's disc shows below 0.7
  Color cloud_color{0.97f, 0.97f, 0.98f, 1};
  float wetness = 0;                   // 0..1: rain darkens the ground and gives it a sheen
  float snow_cover = 0;                // 0..1: snow whitens roofs and what faces up above head height

  bool operator==(const SkyMaterial&) const = default;
};

// The built-in looks: "clear_day", "overcast", "dusk", "rain", "snow".
const std::vector<SkyMaterial>& sky_presets();
// nullptr for an unknown name.
const SkyMaterial* find_sky_preset(std::string_view name);

template <>
struct CodecFor<SkyMaterial> {
  static const Codec* get();
};

}  // namespace zr
