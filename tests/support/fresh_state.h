#pragma once
// The process-wide state one test could leave to the next, made as a new program finds it:
// an empty settings store in memory, engine log lines kept in the log (emptied), no drift.
#include "platform/core/log.h"
#include "platform/store/settings.h"
#include "platform/vehicle/vehicle_controller.h"

namespace zr::test {

inline void fresh_state() {
  settings().open_in_memory();
  route_engine_log();
  log().clear();
  VehicleController::mydrift = false;
}

}  // namespace zr::test
