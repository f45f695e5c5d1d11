#include "platform/window/window.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "platform/input/input_event.h"
#include "platform/sdl/sdl_library.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
// A browser tells no density. Its CSS pixel is about 1/160 inch on a phone or tablet (a
// coarse pointer: Android's dp, iOS's point) and 1/96 inch on a desktop.
EM_JS(int, zr_css_pixels_per_inch, (), {
  return typeof matchMedia === 'function' && matchMedia('(pointer: coarse)').matches ? 160 : 96;
});
#endif

namespace zr {

namespace {
// SDL's video subsystem is shared by every window of the process (tests open several).
int g_video_users = 0;

// Only the first user loads SDL, sets the hints and starts video; the hints come before the start
// so that they are in place when it runs. The count rises only on success, so a failed call must
// not be paired with release_video.
bool acquire_video(std::string* error) {
  if (g_video_users == 0) {
    if (!sdl_library(error)) return false;
    sdl().SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    // Touch and mouse stay separate so two thumbs and a mouse never alias each other.
    sdl().SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    sdl().SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (sdl().InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      if (error) *error = std::string("cannot start video: ") + sdl().GetError();
      return false;
    }
  }
  ++g_video_users;
  return true;
}

void release_video() {
  if (--g_video_users == 0) sdl().QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}
}  // namespace

WindowSize fit_window(WindowSize asked, WindowSize usable, bool fill) {
  if (usable.width <= 0 || usable.height <= 0) return {std::max(64, asked.width), std::max(64, asked.height)};
  if (fill) return {std::max(64, usable.width), std::max(64, usable.height)};
  return {std::clamp(asked.width, 64, std::max(64, usable.width)), std::clamp(asked.height, 64, std::max(64, usable.height))};
}

std::unique_ptr<Window> Window::open(const WindowConfig& config, std::string* error) {
  if (!acquire_video(error)) return nullptr;
  std::unique_ptr<Window> w(new Window());
  sdl().GL_ResetAttributes();
  sdl().GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  sdl().GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  sdl().GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  sdl().GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  sdl().GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  sdl().GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  sdl().GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  sdl().GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  if (config.msaa_samples > 0) {
    sdl().GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
    sdl().GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, config.msaa_samples);
  }
  Uint32 flags = SDL_WINDOW_OPENGL;
  if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (config.high_dpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
  WindowSize usable;
  SDL_Rect area{};
  // A hidden window (tests, --screenshot) is exactly the size asked for.
  if (!config.hidden && sdl().GetDisplayUsableBounds(0, &area) == 0) usable = {area.w, area.h};
  const WindowSize size = fit_window({config.width > 0 ? config.width : 1280, config.height > 0 ? config.height : 720},
                                     usable, config.fill_display && !config.fullscreen);
  if (config.fill_display && !config.fullscreen && usable.width > 0) flags |= SDL_WINDOW_MAXIMIZED;
  const int width = size.width, height = size.height;
  w->window_ = sdl().CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                  height, flags);
  if (!w->window_) {
    if (error) *error = std::string("cannot open window: ") + sdl().GetError();
    release_video();
    return nullptr;
  }
  if (!w->make_context(error)) {
    if (!w->context_) {
      sdl().DestroyWindow(w->window_);
      w->window_ = nullptr;
      release_video();
    }
    return nullptr;  // otherwise the destructor releases window and context
  }
  w->fullscreen_ = config.fullscreen;
  w->set_vsync(config.vsync);
  w->refresh_size();
  return w;
}

bool Window::make_context(std::string* error) {
  context_ = sdl().GL_CreateContext(window_);
  if (!context_) {
    if (error) *error = std::string("cannot create an OpenGL ES 3.0 context: ") + sdl().GetError();
    return false;
  }
  sdl().GL_MakeCurrent(window_, context_);
  // epoxy reports ten times the major version plus the minor, so 30 means 3.0, and it needs a
  // current context to ask. Failing here leaves context_ set, unlike a failed creation, and open
  // tells the two cases apart by that.
  if (epoxy_gl_version() < 30) {
    if (error) *error = "the GL driver offers less than OpenGL ES 3.0";
    return false;
  }
  // glGetString may return null, which must not be assigned to a string.
  if (auto* s = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) gl_renderer_ = s;
  if (auto* s = reinterpret_cast<const char*>(glGetString(GL_VERSION))) gl_version_ = s;
  return true;
}

// Making the context current is itself the first test, so a call that gets past it leaves this
// window's context current on the calling thread.
bool Window::context_lost() {
  if (!context_ || sdl().GL_MakeCurrent(window_, context_) != 0) return true;
  // Drivers with robustness say so; the others only fail to make the context current.
  if (epoxy_has_gl_extension("GL_KHR_robustness")) return glGetGraphicsResetStatusKHR() != GL_NO_ERROR;
  if (epoxy_has_gl_extension("GL_EXT_robustness")) return glGetGraphicsResetStatusEXT() != GL_NO_ERROR;
  return false;
}

bool Window::recreate_context(std::string* error) {
#ifdef __EMSCRIPTEN__
  // A browser restores a lost context itself, empty. It is kept: deleting it would also
  // drop every input handler on the canvas (the toolchain releases them with the context).
  if (context_ && !context_lost()) {
    // What deleting the old objects raised on it (names it no longer knows) is no fault
    // of the objects made next.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    return true;
  }
#endif
  if (context_) {
    sdl().GL_MakeCurrent(window_, nullptr);
    sdl().GL_DeleteContext(context_);
    context_ = nullptr;
  }
  if (!make_context(error)) return false;
  set_vsync(want_vsync_);
  return true;
}

float Window::pixels_per_mm() const {
  float ddpi = 0, hdpi = 0, vdpi = 0;
  const int display = sdl().GetWindowDisplayIndex(window_);
  // The DPI SDL reports is per screen unit; the drawable may have more pixels per unit.
  if (display < 0 || sdl().GetDisplayDPI(display, &ddpi, &hdpi, &vdpi) != 0 || !(hdpi > 0)) hdpi = 96;
#ifdef __EMSCRIPTEN__
  hdpi = static_cast<float>(zr_css_pixels_per_inch());
#endif
  return hdpi * pixel_scale() / 25.4f;
}

void Window::set_background(bool on) {
  if (background_ == on) return;
  background_ = on;
  // Counted before the callback runs, so a foreground handler already sees the new number.
  if (!on) ++foreground_count_;
  const auto& cb = on ? callbacks_.on_background : callbacks_.on_foreground;
  if (cb) cb();
}

Window::~Window() {
  if (context_) sdl().GL_DeleteContext(context_);
  if (window_) {
    sdl().DestroyWindow(window_);
    release_video();
  }
}

void Window::refresh_size() {
  sdl().GetWindowSize(window_, &win_w_, &win_h_);
  sdl().GL_GetDrawableSize(window_, &pixel_w_, &pixel_h_);
  // Without a usable drawable size, one pixel is taken to be one window unit.
  if (pixel_w_ <= 0 || pixel_h_ <= 0) {
    pixel_w_ = win_w_;
    pixel_h_ = win_h_;
  }
}

void Window::set_focused(bool on) {
  if (focused_ == on) return;
  focused_ = on;
  const auto& cb = on ? callbacks_.on_focus_gained : callbacks_.on_focus_lost;
  if (cb) cb();
}

// Losing focus and being minimized often arrive together; both lead to the same setter, which
// drops the second.
void Window::handle_window_event(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
      set_focused(false);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED:
      set_focused(true);
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED: {
      // SDL can send both events for one resize. The first updates the stored size, the second
      // finds it unchanged, so on_resized runs once.
      const int ow = pixel_w_, oh = pixel_h_;
      refresh_size();
      if ((ow != pixel_w_ || oh != pixel_h_) && callbacks_.on_resized) callbacks_.on_resized(pixel_w_, pixel_h_);
      break;
    }
    case SDL_WINDOWEVENT_CLOSE:
      close_requested_ = true;
      if (callbacks_.on_close) callbacks_.on_close();
      break;
    default:
      break;
  }
}

bool Window::pump_events() {
  SDL_Event e;
  while (sdl().PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        close_requested_ = true;
        if (callbacks_.on_close) callbacks_.on_close();
        break;
      // Phones send these when a call comes in or the app is switched away. SDL queues them
      // before it stops the main loop, so they are seen here in time.
      case SDL_APP_WILLENTERBACKGROUND:
        set_focused(false);
        set_background(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        set_background(false);
        set_focused(true);
        break;
      case SDL_APP_TERMINATING:
        set_background(true);
        close_requested_ = true;
        if (callbacks_.on_close) callbacks_.on_close();
        break;
      // The GL context was lost and is back empty (a browser's WebGL context, a phone's
      // surface): everything on the GPU must be made again.
      case SDL_RENDER_DEVICE_RESET:
        ++context_resets_;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.windowID == sdl().GetWindowID(window_)) handle_window_event(e.window);
        break;
      default:
        break;
    }
    if (callbacks_.on_event) callbacks_.on_event(InputEvent{e});
  }
  return !close_requested_;
}

void Window::swap() { sdl().GL_SwapWindow(window_); }

void Window::set_fullscreen(bool on) {
  // SDL returns 0 on success, so a refused switch leaves fullscreen_ as it was.
  if (sdl().SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
  refresh_size();
}

bool Window::set_vsync(bool on) {
  // Adaptive vsync first: a late frame tears instead of halving the frame rate.
  want_vsync_ = on;
  const auto swap_interval = sdl().GL_SetSwapInterval;
  // An interval of -1 asks for adaptive vsync; where that is refused, 1 asks for the plain kind.
  // If both fail, the result is false and vsync_ is off, but the wish is kept for the next
  // context.
  bool ok = on ? (swap_interval(-1) == 0 || swap_interval(1) == 0) : swap_interval(0) == 0;
  vsync_ = on && ok;
  return ok;
}

}  // namespace zr
