#pragma once
// The app loop polls this flag and leaves at the end of the frame it sees it set.

namespace zr {

void request_quit();
bool quit_requested();
// For a loop that starts again in the same process (tests, a restarted demo).
void clear_quit_request();

}  // namespace zr
