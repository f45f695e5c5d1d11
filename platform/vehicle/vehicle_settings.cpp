/*
 * Keeps one settings record, built on first use and shared by reference.
 */
#include "platform/vehicle/vehicle_settings.h"

namespace zr {

VehicleSettings& vehicle_settings() {
  static VehicleSettings settings;
  return settings;
}

}  // namespace zr
