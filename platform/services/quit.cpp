/*
 * Keeps one process-wide atomic flag, so a request stays set until it is cleared.
 */
#include "platform/services/quit.h"

#include <atomic>

namespace zr {
namespace {
std::atomic<bool> quit_flag{false};
}

void request_quit() { quit_flag.store(true); }
bool quit_requested() { return quit_flag.load(); }
void clear_quit_request() { quit_flag.store(false); }

}  // namespace zr
