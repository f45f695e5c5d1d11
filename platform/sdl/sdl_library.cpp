/*
 * Opens SDL at run time and fills a table of its functions, once per process. The first
 * sdl_library() call does the work; later ones return the same table or the same error, with no
 * second try. sdl() builds on it and aborts on failure.
 */
#include "platform/sdl/sdl_library.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace zr {

namespace {

std::once_flag g_once;
// Atomic because sdl_loaded() reads it without passing through call_once.
std::atomic<bool> g_loaded{false};
std::string g_why;
SdlCalls g_calls;

// Once opened, the library stays: SDL keeps threads and state of its own until exit.
bool open_library() {
  void* lib = nullptr;
  for (const char* name : {"libSDL2-2.0.so.0", "libSDL2.so"})
    if ((lib = dlopen(name, RTLD_NOW | RTLD_GLOBAL))) break;
  if (!lib) {
    const char* why = dlerror();
    g_why = std::string("no SDL library: ") + (why ? why : "not found");
    return false;
  }
// One missing function fails the whole load, so callers never get a table with null entries.
#define ZR_SDL_FIND(name)                                                               \
  g_calls.name = reinterpret_cast<decltype(&::SDL_##name)>(dlsym(lib, "SDL_" #name)); \
  if (!g_calls.name) {                                                                  \
    g_why = "the SDL library has no SDL_" #name;                                        \
    return false;                                                                       \
  }
  ZR_SDL_CALLS(ZR_SDL_FIND)
#undef ZR_SDL_FIND
  return true;
}

}  // namespace

const SdlCalls* sdl_library(std::string* error) {
  std::call_once(g_once, [] { g_loaded = open_library(); });
  if (g_loaded) return &g_calls;
  if (error) *error = g_why;
  return nullptr;
}

const SdlCalls& sdl() {
  std::string why;
  if (const SdlCalls* calls = sdl_library(&why)) return *calls;
  std::fprintf(stderr, "zorvo: %s\n", why.c_str());
  std::abort();
}

bool sdl_loaded() { return g_loaded; }

}  // namespace zr
