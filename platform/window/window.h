#pragma once
// The game window: an SDL2 window with an OpenGL ES 3.0 context (through libepoxy).
// Runs on SDL's offscreen driver too (EGL pbuffers on Mesa), which is what tests use.
#include <functional>
#include <memory>
#include <string>

// SDL's window and its events, known here by name only (window.cpp includes SDL).
struct SDL_Window;
struct SDL_WindowEvent;

namespace zr {

struct InputEvent;  // platform/input/input_event.h

struct WindowConfig {
  std::string title = "Zorvo Rickshaw";
  int width = 1280;  // window size in screen units (the drawable may be larger on high-DPI)
  int height = 720;
  bool fullscreen = false;  // desktop fullscreen
  bool resizable = true;
  bool high_dpi = true;
  bool vsync = true;
  bool hidden = false;  // tests and --screenshot runs
  int msaa_samples = 0;
  // The largest window that fits the display's usable area (this size is then ignored).
  bool fill_display = false;
};

// Window sizes in screen units for a display's usable area (where windows may go).
struct WindowSize {
  int width = 0, height = 0;
};
// The size a window opens at: `asked` kept within the usable area, or all of the area when
// `fill` (no usable area known: `asked` as it is). Whole screen units, at least 64 each way.
WindowSize fit_window(WindowSize asked, WindowSize usable, bool fill);

// What the window reports while its events are pumped.
struct WindowCallbacks {
  std::function<void()> on_focus_lost;
  std::function<void()> on_focus_gained;
  std::function<void(int pixel_w, int pixel_h)> on_resized;
  std::function<void()> on_close;  // window closed or the OS asked the app to quit
  // The app goes to the background (a phone's home button, a call) and comes back. Phones
  // may end a backgrounded app without another word, so on_background is the last safe
  // moment to save.
  std::function<void()> on_background;
  std::function<void()> on_foreground;
  // Every event, for the input module (called after the window handled its own part).
  std::function<void(const InputEvent&)> on_event;
};

class Window {
 public:
  // Opens the window and makes its GL context current. Returns nullptr and fills error
  // when there is no display or no GLES 3.0 context can be had.
  static std::unique_ptr<Window> open(const WindowConfig& config, std::string* error = nullptr);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Drains SDL's event queue. Returns false once the window was asked to close.
  bool pump_events();
  void swap();

  WindowCallbacks& callbacks() { return callbacks_; }

  // Drawable size in pixels (what the renderer draws), and window size in screen units.
  int pixel_width() const { return pixel_w_; }
  int pixel_height() const { return pixel_h_; }
  int width() const { return win_w_; }
  int height() const { return win_h_; }
  // Pixels per screen unit (2 on a typical high-DPI display).
  float pixel_scale() const { return win_w_ > 0 ? float(pixel_w_) / float(win_w_) : 1.0f; }

  bool focused() const { return focused_; }
  bool close_requested() const { return close_requested_; }
  void request_close() { close_requested_ = true; }

  void set_fullscreen(bool on);
  bool fullscreen() const { return fullscreen_; }
  // False when the driver refused (the offscreen driver has no vsync).
  bool set_vsync(bool on);
  bool vsync() const { return vsync_; }

  // Phones drop the GL context behind a backgrounded app. True when the context no longer
  // works (cannot be made current, or the driver reports a reset).
  bool context_lost();
  // Throws the context away and makes a new one current; everything on the GPU must be
  // made again (the render system does). False with a reason when no new one can be had.
  bool recreate_context(std::string* error = nullptr);
  // Counts the returns from the background, so the renderer checks its context once each.
  int foreground_count() const { return foreground_count_; }
  // Counts the reports that the context came back empty (SDL_RENDER_DEVICE_RESET).
  int context_resets() const { return context_resets_; }
  bool in_background() const { return background_; }

  // The display's density: pixels per millimetre of the drawable (from the display's DPI
  // and the pixel scale; 96 DPI when the display does not say).
  float pixels_per_mm() const;

  SDL_Window* sdl_window() const { return window_; }
  const std::string& gl_renderer() const { return gl_renderer_; }
  const std::string& gl_version() const { return gl_version_; }

 private:
  Window() = default;
  void refresh_size();
  void handle_window_event(const SDL_WindowEvent& e);
  // Reports a change of focus once, whichever event brought it.
  void set_focused(bool on);
  void set_background(bool on);
  bool make_context(std::string* error);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  WindowCallbacks callbacks_;
  int pixel_w_ = 0, pixel_h_ = 0, win_w_ = 0, win_h_ = 0;
  bool focused_ = true;
  bool close_requested_ = false;
  bool fullscreen_ = false;
  bool vsync_ = false;
  bool background_ = false;
  int foreground_count_ = 0;
  int context_resets_ = 0;
  bool want_vsync_ = false;
  std::string gl_renderer_, gl_version_;
};

}  // namespace zr
