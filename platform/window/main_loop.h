#pragma once
// Who owns the frame loop. Natively the game does: frame() runs until it returns false, and
// between() (pacing, the background's slow-down) runs after each frame. In a browser the
// page does: its animation frames call frame(), the browser paces them (between() is never
// called), and run_main_loop never returns to its caller, whose locals stay alive for it.
#include <functional>

namespace zr {

void run_main_loop(std::function<bool()> frame, std::function<void()> between);

// In a browser: runs one frame now, outside the animation frames (the page is being hidden
// and may get no other). Does nothing natively or before the loop started.
void run_frame_now();

}  // namespace zr
