// What the page tells the game: going to the background and coming back (visibilitychange,
// pagehide), a lost WebGL context given back, and the screen's safe area. Hidden pages get no more animation frames, and a phone may end one without
// notice, so the event runs a frame at once: the pause opens and the settings are flushed
// (and copied to storage) before the call returns to the page.
#include <SDL.h>
#include <emscripten/emscripten.h>

#include "platform/ui/widgets.h"
#include "platform/window/main_loop.h"

extern "C" EMSCRIPTEN_KEEPALIVE void zr_web_background(int hidden) {
  SDL_Event e{};
  e.type = hidden ? SDL_APP_WILLENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND;
  SDL_PushEvent(&e);
  zr::run_frame_now();
}

// The browser restored a lost WebGL context (webglcontextrestored): it works again with
// nothing on it. SDL's device reset makes the render system build everything again.
extern "C" EMSCRIPTEN_KEEPALIVE void zr_web_context_restored() {
  // A restored context has its extensions off again: the toolchain's GL layer turns on the
  // ones it turned on at the start.
  EM_ASM({
    const c = Module.canvas && Module.canvas.GLctxObject;
    if (c) {
      c.initExtensionsDone = false;
      GL.initExtensions(c);
    }
  });
  SDL_Event e{};
  e.type = SDL_RENDER_DEVICE_RESET;
  SDL_PushEvent(&e);
}

// The parts of the screen a notch or rounded corners cover (the page's safe-area insets, in
// the canvas's pixels): the game lays its controls out inside the rest.
extern "C" EMSCRIPTEN_KEEPALIVE void zr_web_safe_insets(float left, float top, float right, float bottom) {
  zr::ui::set_safe_insets({left, top, right, bottom});
}
