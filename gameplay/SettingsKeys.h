#pragma once
// The player's settings in the settings store, beside the progress keys of SaveKeys.h.
// Each key is written only once the player changes that setting; until then the game keeps
// what it starts with (full volumes, the quality chosen on the command line).
#include <cstdint>
#include <string_view>

#include "gameplay/SaveKeys.h"

namespace zorvo {

namespace settings_keys {
inline constexpr std::string_view MusicVolume = "SettingsMusicVolume";      // 0..100 percent
inline constexpr std::string_view EffectsVolume = "SettingsEffectsVolume";  // 0..100 percent
inline constexpr std::string_view Quality = "SettingsQuality";              // a Quality below
inline constexpr std::string_view Particles = "SettingsParticles";          // 1 on, 0 off
inline constexpr std::string_view Shadows = "SettingsShadows";              // 1 the sun's shadow map, 0 blobs
inline constexpr std::string_view SteerSensitivity = "SettingsSteering";   // 50..150 percent
inline constexpr std::string_view TiltSteering = "SettingsTilt";            // 1 on, 0 off
inline constexpr std::string_view Ghost = "SettingsGhost";                  // 1 on (unset: on), 0 off
}  // namespace settings_keys

// Graphics quality: "auto" follows the frame rate; the others fix the 3D scene's resolution.
enum class Quality : int32_t { Auto = 0, Low = 1, Medium = 2, Full = 3 };
inline constexpr int32_t kQualityCount = 4;

// What the store holds, each clamped into its range; `unset` for a key never written.
inline constexpr int32_t kUnset = INT32_MIN;
inline int32_t saved_setting(std::string_view key, int32_t lo, int32_t hi) {
  const int32_t v = save::read(key, kUnset);
  if (v == kUnset) return kUnset;
  return v < lo ? lo : v > hi ? hi : v;
}

}  // namespace zorvo
