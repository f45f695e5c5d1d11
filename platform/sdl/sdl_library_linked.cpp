// The SDL call table over a linked-in SDL, for builds that cannot open libraries (the web
// build: a page has no dlopen). Same contract as sdl_library.cpp; SDL is always there.
#include "platform/sdl/sdl_library.h"

#ifdef __EMSCRIPTEN__
#include "platform/web/browser_tilt.h"
#endif

namespace zr {

namespace {

SdlCalls linked_calls() {
  SdlCalls calls;
#define ZR_SDL_TAKE(name) calls.name = &::SDL_##name;
  ZR_SDL_CALLS(ZR_SDL_TAKE)
#undef ZR_SDL_TAKE
#ifdef __EMSCRIPTEN__
  use_browser_tilt(calls);
#endif
  return calls;
}

const SdlCalls g_calls = linked_calls();

}  // namespace

const SdlCalls* sdl_library(std::string*) { return &g_calls; }
const SdlCalls& sdl() { return g_calls; }
bool sdl_loaded() { return true; }

}  // namespace zr
