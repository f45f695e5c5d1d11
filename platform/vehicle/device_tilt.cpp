/*
 * Fetches the tilt record kept among an engine's systems; of() adds a missing one, find() leaves
 * the engine unchanged.
 */
#include "platform/vehicle/device_tilt.h"

#include <memory>

#include "platform/core/engine.h"

namespace zr {

DeviceTilt& DeviceTilt::of(Engine& engine) {
  if (DeviceTilt* t = engine.system<DeviceTilt>()) return *t;
  return *engine.add_system(std::make_unique<DeviceTilt>());
}

const DeviceTilt* DeviceTilt::find(const Engine& engine) { return engine.system<DeviceTilt>(); }

}  // namespace zr
