/*
 * Makes route_engine_log() send the log sink's lines to log().
 */
#include "platform/services/engine_log.h"

#include "platform/core/log.h"
#include "platform/services/log.h"

namespace zr {

void route_engine_log() {
  set_log_sink([](std::string_view line) { log().log(line); });
}

}  // namespace zr
