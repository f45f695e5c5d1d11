#pragma once
// `zorvo --headless --demo`: the self-playing demo (autopilot/demo.h) as a command.
#include <functional>

namespace zr {

class Engine;
struct Options;

// A career level on a fresh in-memory store (so a demo never touches the player's progress)
// unless --data-dir names one; --frames caps its length. Returns the exit status: 0 on level
// complete, 1 on a fail or the time limit.
int run_demo_command(Engine& engine, const Options& options, std::function<bool()> after_frame = {});

}  // namespace zr
