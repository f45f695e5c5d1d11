#pragma once
// One event from the window's event pump, as the window hands it to the input system. What it
// holds is the window back end's (an SDL event), so only the window, the input system and
// tests that make events include this; everything else passes events on by reference.
#include <SDL2/SDL.h>

namespace zr {

struct InputEvent {
  SDL_Event sdl;
};

}  // namespace zr
