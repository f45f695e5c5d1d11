#pragma once
// The device's tilt, per engine: whether it has an accelerometer and how far it is tilted
// now. The input system writes it each frame (a replay writes the recorded values instead);
// the vehicle steers by it when the player chose tilt steering (VehicleSettings).
#include "platform/core/system.h"

namespace zr {

class Engine;

class DeviceTilt final : public EngineSystem {
 public:
  bool has_sensor = false;
  float tilt = 0;  // -1 full left .. +1 full right; 0 while tilt steering is off

  // The engine's, made on first use.
  static DeviceTilt& of(Engine& engine);
  // The engine's if it has one (none: no sensor, no tilt).
  static const DeviceTilt* find(const Engine& engine);
};

}  // namespace zr
