#pragma once
// The player's render scale choice, kept in the settings store: "auto" (the frame rate picks
// it) or a fixed percentage of the window's resolution. A settings screen offers the choices
// and calls choose_render_scale; start-up calls apply_stored_render_scale.
#include <cstdint>
#include <string>

namespace zr {

class Engine;

inline constexpr const char* kRenderScaleKey = "zr_render_scale";
inline constexpr std::int32_t kRenderScaleAuto = -1;  // stored for "auto"
inline constexpr std::int32_t kRenderScaleMinPercent = 25;
// 0: no choice stored.

// The stored choice: kRenderScaleAuto, a percentage 25..100, or 0 when none (or a bad
// value) is stored.
std::int32_t stored_render_scale();
// Stores the choice and applies it at once to the engine's renderer, when it has one.
// Percentages outside 1..100 are brought inside 25..100, any negative value means auto,
// and 0 changes nothing.
void choose_render_scale(Engine& engine, std::int32_t choice);
// Applies the stored choice; false (nothing changed) when none is stored.
bool apply_stored_render_scale(Engine& engine);
// "auto" or "75%", for settings screens and the console.
std::string render_scale_label(std::int32_t choice);

}  // namespace zr
