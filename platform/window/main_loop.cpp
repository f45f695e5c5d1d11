#include "platform/window/main_loop.h"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace zr {

#ifdef __EMSCRIPTEN__

namespace {

std::function<bool()> g_frame;

void browser_frame() {
  if (g_frame && !g_frame()) {
    emscripten_cancel_main_loop();
    g_frame = nullptr;
  }
}

}  // namespace

void run_frame_now() { browser_frame(); }

void run_main_loop(std::function<bool()> frame, std::function<void()>) {
  g_frame = std::move(frame);
  // 0: on the page's animation frames. The last argument unwinds this call without
  // returning, so the caller's state stays for the frames to come.
  emscripten_set_main_loop(browser_frame, 0, 1);
}

#else

void run_main_loop(std::function<bool()> frame, std::function<void()> between) {
  while (frame()) between();
}

void run_frame_now() {}

#endif

}  // namespace zr
