#pragma once
// SDL, opened when a window, a game pad or the sound device first needs it. The library pulls
// in some fifty others (X11, Wayland, the sound servers, D-Bus), and a headless run, which
// opens none of those devices, never loads any of them.
//
// Call SDL through sdl(): sdl().CreateWindow(...) for SDL_CreateWindow(...). Code that opens a
// device asks sdl_library(&why) first, so that a missing library is an error it reports.
#include <SDL2/SDL.h>

#include <string>

namespace zr {

// The SDL calls the engine makes, without their "SDL_".
#define ZR_SDL_CALLS(X)                                                                                       \
  X(GetError) X(SetHint) X(InitSubSystem) X(QuitSubSystem) X(PollEvent) X(GetCurrentVideoDriver)            \
  X(CreateWindow) X(DestroyWindow) X(GetWindowID) X(GetWindowSize) X(SetWindowFullscreen)                   \
  X(GetWindowDisplayIndex) X(GetDisplayDPI) X(GetCurrentDisplayMode) X(GetDisplayUsableBounds) X(GL_ResetAttributes) X(GL_SetAttribute) \
  X(GL_CreateContext) X(GL_DeleteContext) X(GL_MakeCurrent) X(GL_SetSwapInterval) X(GL_SwapWindow)          \
  X(GL_GetDrawableSize) X(GetKeyName) X(NumJoysticks) X(IsGameController) X(GameControllerOpen)             \
  X(GameControllerClose) X(GameControllerGetJoystick) X(JoystickInstanceID) X(NumSensors) X(SensorOpen)     \
  X(SensorClose) X(SensorGetDeviceType) X(SensorGetData) X(RWFromConstMem) X(LoadObject) X(LoadFunction)

struct SdlCalls {
#define ZR_SDL_POINTER(name) decltype(&::SDL_##name) name = nullptr;
  ZR_SDL_CALLS(ZR_SDL_POINTER)
#undef ZR_SDL_POINTER
};

// SDL's calls, the library opened on the first ask; nullptr (and why) when it cannot be.
const SdlCalls* sdl_library(std::string* error = nullptr);
// The calls, for code that only runs once a device is open (or that may load the library
// itself, as tests handing events in do). Stops the game when there is no SDL to call.
const SdlCalls& sdl();
// Whether the library has been opened in this process (nothing asked for it yet: false).
bool sdl_loaded();

}  // namespace zr
