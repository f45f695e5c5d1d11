#include "platform/web/browser_tilt.h"

#include <emscripten/emscripten.h>

#include "platform/sdl/sdl_library.h"

// The page keeps the last orientation as gravity in the device's axes (m/s^2, the way a
// phone's accelerometer reports it, landscape with the top to the left); it says whether
// the browser can give one at all (a touch screen with the orientation event).
EM_JS(int, zr_page_has_tilt, (), { return Module.zrTilt && Module.zrTilt.available ? 1 : 0; });
// -1 while there is no reading yet (no event, or the player has not allowed it). Asking
// tells the page the player wants tilt steering.
EM_JS(int, zr_page_read_tilt, (float* out), {
  const t = Module.zrTilt;
  if (!t) return -1;
  t.wanted = true;
  if (!t.gravity) return -1;
  HEAPF32[out >> 2] = t.gravity[0];
  HEAPF32[(out >> 2) + 1] = t.gravity[1];
  HEAPF32[(out >> 2) + 2] = t.gravity[2];
  return 0;
});

namespace zr {

namespace {

// The one sensor there is; its handle only has to be non-null.
int g_sensor_tag = 0;
SDL_Sensor* sensor_handle() { return reinterpret_cast<SDL_Sensor*>(&g_sensor_tag); }

int num_sensors() { return zr_page_has_tilt(); }
SDL_SensorType sensor_type(int index) { return index == 0 && zr_page_has_tilt() ? SDL_SENSOR_ACCEL : SDL_SENSOR_INVALID; }
SDL_Sensor* open_sensor(int index) { return index == 0 && zr_page_has_tilt() ? sensor_handle() : nullptr; }
void close_sensor(SDL_Sensor*) {}
int sensor_data(SDL_Sensor* sensor, float* data, int n) {
  if (sensor != sensor_handle() || n < 3) return -1;
  return zr_page_read_tilt(data);
}

}  // namespace

void use_browser_tilt(SdlCalls& calls) {
  calls.NumSensors = &num_sensors;
  calls.SensorGetDeviceType = &sensor_type;
  calls.SensorOpen = &open_sensor;
  calls.SensorClose = &close_sensor;
  calls.SensorGetData = &sensor_data;
}

}  // namespace zr
