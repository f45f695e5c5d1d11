#pragma once
// Routes the engine's log lines (zr::log_line) into the process log, so they reach the
// log file and the in-memory lines that the console and tests check.
namespace zr {

void route_engine_log();

}  // namespace zr
