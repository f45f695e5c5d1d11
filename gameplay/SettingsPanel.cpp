/*
 * Carries the player's settings between the store, the engine and the panel. Most buttons write
 * their key, have apply_saved_settings push the stored values to audio, renderer and vehicle
 * settings, then refresh the labels through show_values. The ghost choice goes straight to
 * GhostRun instead, and the sliders are polled by update while the panel is open. A key never
 * written is skipped when applying and shown as a default.
 */
#include "gameplay/SettingsPanel.h"

#include "gameplay/GhostRun.h"

#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/key_bindings.h"
#include "platform/render/quality.h"
#include "platform/render/render_system.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/device_tilt.h"
#include "platform/vehicle/vehicle_settings.h"

namespace zorvo {

namespace sk = settings_keys;

namespace {
bool has_tilt_sensor(const zr::Engine& engine) {
  const zr::DeviceTilt* t = zr::DeviceTilt::find(engine);
  return t && t->has_sensor;
}
}  // namespace

// Auto yields 0, which is no usable scale, so the caller must test for Auto first.
float quality_render_scale(Quality q) {
  switch (q) {
    case Quality::Low: {  // the Default preset's, what runs before a choice is saved
      const zr::RenderQuality* preset = zr::find_quality_preset("Default");
      return preset ? preset->render_scale : 0.5f;
    }
    case Quality::Medium: return 0.75f;
    case Quality::Full: return 1.0f;
    case Quality::Auto: break;
  }
  return 0;
}

const char* quality_name(Quality q) {
  switch (q) {
    case Quality::Auto: return "Auto";
    case Quality::Low: return "Low";
    case Quality::Medium: return "Medium";
    case Quality::Full: return "Full";
  }
  return "Full";
}

// One line per action, without a trailing line break: a label "Brake" with keys "S" and "Down"
// gives "Brake: S, Down".
std::string key_map_text() {
  std::string out;
  for (const zr::KeyAction& a : zr::key_map()) {
    if (!out.empty()) out += '\n';
    out += a.label + ":";
    for (size_t i = 0; i < a.keys.size(); ++i) out += (i ? ", " : " ") + a.keys[i];
  }
  return out;
}

// Can be called again after any change, since it reads the store afresh each time. An unset key
// leaves that part of the engine as it is, and a missing audio or render system is passed over.
void apply_saved_settings(zr::Engine& engine) {
  if (auto* audio = engine.system<zr::AudioSystem>()) {
    if (int32_t v = saved_setting(sk::MusicVolume, 0, 100); v != kUnset) audio->set_music_volume(v / 100.0f);
    if (int32_t v = saved_setting(sk::EffectsVolume, 0, 100); v != kUnset) audio->set_effects_volume(v / 100.0f);
  }
  if (auto* rs = engine.system<zr::RenderSystem>()) {
    if (int32_t v = saved_setting(sk::Shadows, 0, 1); v != kUnset)
      if (const zr::RenderQuality* preset = zr::find_quality_preset(v ? "High" : "Default")) {
        zr::RenderQuality q = *preset;
        // Keeps the present resolution, so that switching shadows does not bring in the preset's
        // own scale. This matters when the Quality key is unset or Auto, as no fixed scale is then
        // set below.
        q.render_scale = rs->render_scale();
        rs->set_quality(q);
      }
    // Auto hands the render scale to the frame-rate driven adjuster; the others fix it.
    if (int32_t v = saved_setting(sk::Quality, 0, kQualityCount - 1); v != kUnset) {
      rs->set_auto_scale(v == int32_t(Quality::Auto));
      if (v != int32_t(Quality::Auto)) rs->set_render_scale(quality_render_scale(Quality(v)));
    }
    if (int32_t v = saved_setting(sk::Particles, 0, 1); v != kUnset) rs->set_particles(v != 0);
  }
  zr::VehicleSettings& vs = zr::vehicle_settings();
  if (int32_t v = saved_setting(sk::SteerSensitivity, 50, 150); v != kUnset) vs.steer_sensitivity = v / 100.0f;
  // A saved 1 on a device without a sensor leaves tilt off, while the key keeps its value.
  if (int32_t v = saved_setting(sk::TiltSteering, 0, 1); v != kUnset) vs.tilt_steering = v != 0 && has_tilt_sensor(engine);
}

void SettingsPanel::describe(zr::ClassBuilder<SettingsPanel>& c) {
  c.field("panel", &SettingsPanel::panel)
      .field("cover", &SettingsPanel::cover)
      .field("music", &SettingsPanel::music)
      .field("effects", &SettingsPanel::effects)
      .field("steering", &SettingsPanel::steering)
      .field("quality_label", &SettingsPanel::quality_label)
      .field("particles_label", &SettingsPanel::particles_label)
      .field("shadows_label", &SettingsPanel::shadows_label)
      .field("tilt_label", &SettingsPanel::tilt_label)
      .field("keys_label", &SettingsPanel::keys_label)
      .field("tilt_row", &SettingsPanel::tilt_row)
      .field("ghost_label", &SettingsPanel::ghost_label)
      .op("Open", &SettingsPanel::Open)
      .op("Close", &SettingsPanel::Close)
      .op("CycleQuality", &SettingsPanel::CycleQuality)
      .op("ToggleParticles", &SettingsPanel::ToggleParticles)
      .op("ToggleShadows", &SettingsPanel::ToggleShadows)
      .op("ToggleTilt", &SettingsPanel::ToggleTilt)
      .op("ToggleGhost", &SettingsPanel::ToggleGhost);
}

// Applied here so that saved choices take effect without the panel ever being opened.
void SettingsPanel::start() {
  apply_saved_settings(engine());
  show_values();
}

namespace {
// The fallback is only returned, not stored. A button must pass the same one as show_values, or
// its first press would not flip what the label says: unset shadows show Off, and the first press
// writes 1.
int32_t current_or(std::string_view key, int32_t lo, int32_t hi, int32_t fallback) {
  const int32_t v = saved_setting(key, lo, hi);
  return v == kUnset ? fallback : v;
}
void set_label(zr::Text* t, const std::string& text) {
  if (t) t->text = text;
}
}  // namespace

void SettingsPanel::show_values() {
  // These are set along with the sliders so that poll_slider finds no difference. Otherwise
  // opening the panel could write keys the player has not touched.
  music_ = current_or(sk::MusicVolume, 0, 100, 100);
  effects_ = current_or(sk::EffectsVolume, 0, 100, 100);
  steering_ = current_or(sk::SteerSensitivity, 50, 150, 100);
  if (zr::Slider* s = music.get()) s->set_value(float(music_));
  if (zr::Slider* s = effects.get()) s->set_value(float(effects_));
  if (zr::Slider* s = steering.get()) s->set_value(float(steering_));
  const auto q = Quality(current_or(sk::Quality, 0, kQualityCount - 1, int32_t(Quality::Low)));
  set_label(quality_label.get(), std::string("Quality: ") + quality_name(q));
  set_label(particles_label.get(), current_or(sk::Particles, 0, 1, 1) ? "Particles: On" : "Particles: Off");
  set_label(shadows_label.get(), current_or(sk::Shadows, 0, 1, 0) ? "Shadows: On" : "Shadows: Off");
  const bool tilt_possible = has_tilt_sensor(engine());
  if (zr::Object* row = tilt_row.get()) row->set_active(tilt_possible);
  // Read from the live setting rather than the key, so it says Off when the key is 1 but there is
  // no sensor.
  set_label(tilt_label.get(), zr::vehicle_settings().tilt_steering ? "Tilt steering: On" : "Tilt steering: Off");
  set_label(keys_label.get(), key_map_text());
  set_label(ghost_label.get(), current_or(sk::Ghost, 0, 1, 1) ? "Ghost of your best: On" : "Ghost of your best: Off");
}

void SettingsPanel::Open() {
  show_values();
  if (zr::Object* p = panel.get()) p->set_active(true);
  if (zr::Object* c = cover.get()) c->set_active(false);
}

// Returns early when already closed, so a second Close does not bring the cover back.
void SettingsPanel::Close() {
  zr::Object* p = panel.get();
  if (!p || !p->active()) return;
  p->set_active(false);
  if (zr::Object* c = cover.get()) c->set_active(true);
}

void SettingsPanel::CycleQuality() {
  const int32_t q = current_or(sk::Quality, 0, kQualityCount - 1, int32_t(Quality::Low));
  // Unset counts as Low (1), so the first press gives Medium (2); Full (3) wraps round to Auto
  // (0).
  save::write(sk::Quality, (q + 1) % kQualityCount);
  apply_saved_settings(engine());
  show_values();
}

void SettingsPanel::ToggleParticles() {
  save::write(sk::Particles, current_or(sk::Particles, 0, 1, 1) ? 0 : 1);
  apply_saved_settings(engine());
  show_values();
}

void SettingsPanel::ToggleShadows() {
  save::write(sk::Shadows, current_or(sk::Shadows, 0, 1, 0) ? 0 : 1);
  apply_saved_settings(engine());
  show_values();
}

void SettingsPanel::ToggleTilt() {
  // Leaves before the write, so a choice saved earlier survives on a device without a sensor.
  if (!has_tilt_sensor(engine())) return;
  save::write(sk::TiltSteering, current_or(sk::TiltSteering, 0, 1, 0) ? 0 : 1);
  apply_saved_settings(engine());
  show_values();
}

void SettingsPanel::ToggleGhost() {
  const bool on = !current_or(sk::Ghost, 0, 1, 1);
  save::write(sk::Ghost, on ? 1 : 0);
  // apply_saved_settings does not handle the ghost key, so a running GhostRun is told directly.
  // Without one, only the key changes.
  if (GhostRun* ghost = engine().find<GhostRun>()) ghost->set_wanted(on);
  show_values();
}

// shown is the panel's own music_, effects_ or steering_, updated in place. Comparing whole
// numbers keeps a slider at rest from writing every frame: 69.6 and 70.4 both round to 70, so
// moving between them stores nothing.
void SettingsPanel::poll_slider(zr::Slider* s, std::string_view key, int32_t lo, int32_t hi, int32_t& shown) {
  if (!s) return;
  const float raw = s->value();
  // Rounding NaN or infinity to an integer gives no defined result, so such a value is ignored.
  if (!std::isfinite(raw)) return;
  int32_t v = int32_t(std::lround(raw));
  v = v < lo ? lo : v > hi ? hi : v;
  if (v == shown) return;
  shown = v;
  save::write(key, v);
  apply_saved_settings(engine());
}

void SettingsPanel::update() {
  // Sliders are read while the screen shows; a drag is applied as it happens.
  zr::Object* p = panel.get();
  if (!p || !p->active()) return;
  poll_slider(music.get(), sk::MusicVolume, 0, 100, music_);
  poll_slider(effects.get(), sk::EffectsVolume, 0, 100, effects_);
  poll_slider(steering.get(), sk::SteerSensitivity, 50, 150, steering_);
}

}  // namespace zorvo
