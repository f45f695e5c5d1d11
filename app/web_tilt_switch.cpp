// The page's question on each tap while the browser still has to ask the player for the
// motion sensor (some phones' browsers ask only inside a tap): does this tap switch tilt
// steering on? The game handles the tap a frame later, after the tap's handler is over,
// so the page asks at once and puts the browser's question on that same tap.
#include <emscripten/emscripten.h>

#include "app/console.h"
#include "app/web_console.h"
#include "gameplay/SettingsPanel.h"
#include "platform/core/engine.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/device_tilt.h"
#include "platform/vehicle/vehicle_settings.h"

extern "C" EMSCRIPTEN_KEEPALIVE int zr_web_tap_turns_tilt_on(float x, float y) {
  zr::Console* console = zr::web_console();
  if (!console) return 0;
  const zr::DeviceTilt* tilt = zr::DeviceTilt::find(console->engine());
  if (!tilt || !tilt->has_sensor || zr::vehicle_settings().tilt_steering) return 0;
  const auto* panel = console->engine().find<zorvo::SettingsPanel>();
  const zr::Object* row = panel ? panel->tilt_row.get() : nullptr;
  if (!row || !row->active()) return 0;
  return zr::ui::touch_rect(*row, zr::ui::screen_size()).contains({x, y}) ? 1 : 0;
}
