#pragma once
// The settings screen, opened from the pause panel and the main menu: music and effects
// volumes, graphics quality (auto or a fixed resolution), particles, shadows, steering
// sensitivity, tilt steering (shown only on a device with an accelerometer) and the key
// map. A change is applied at once and written to the settings store (SettingsKeys.h);
// when a scene starts the saved choices are applied again, so they survive a restart.
#include <string>

#include "gameplay/SettingsKeys.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace zr {
class Engine;
class Slider;
class Text;
}  // namespace zr

namespace zorvo {

// Applies every saved choice to the engine (audio volumes, render quality, steering).
void apply_saved_settings(zr::Engine& engine);
// The 3D scene's resolution for a fixed quality (Auto has none: 0).
float quality_render_scale(Quality q);
const char* quality_name(Quality q);
// The key map as the screen shows it, one action a line.
std::string key_map_text();

class SettingsPanel : public zr::Component {
 public:
  ZR_COMPONENT(SettingsPanel);
  zr::Handle<zr::Object> panel;  // the screen itself, shown by Open
  zr::Handle<zr::Object> cover;  // hidden while the screen shows (the panel it was opened from)
  zr::Handle<zr::Slider> music, effects, steering;  // 0..100, 0..100, 50..150
  zr::Handle<zr::Text> quality_label, particles_label, shadows_label, tilt_label, keys_label;
  zr::Handle<zr::Text> ghost_label;  // the ghost of the level's best run, on or off
  zr::Handle<zr::Object> tilt_row;  // hidden without an accelerometer

  static void describe(zr::ClassBuilder<SettingsPanel>& c);

  void Open();
  void Close();
  void CycleQuality();
  void ToggleParticles();
  void ToggleShadows();
  void ToggleTilt();
  void ToggleGhost();

  void start() override;
  void update() override;

 private:
  void show_values();
  void poll_slider(zr::Slider* s, std::string_view key, int32_t lo, int32_t hi, int32_t& shown);
  int32_t music_ = 100, effects_ = 100, steering_ = 100;  // what the sliders last showed
};

}  // namespace zorvo
