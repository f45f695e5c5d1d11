#include "platform/window/window.h"

#include <epoxy/gl.h>

namespace zr {

namespace {
// SDL's video subsystem is shared by every window of the process (tests open several).
int g_video_users = 0;

bool acquire_video(std::string* error) {
  if (g_video_users == 0) {
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    // Touch and mouse stay separate so two thumbs and a mouse never alias each other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      if (error) *error = std::string("cannot start video: ") + SDL_GetError();
      return false;
    }
  }
  ++g_video_users;
  return true;
}

void release_video() {
  if (--g_video_users == 0) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}
}  // namespace

std::unique_ptr<Window> Window::open(const WindowConfig& config, std::string* error) {
  if (!acquire_video(error)) return nullptr;
  std::unique_ptr<Window> w(new Window());
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  if (config.msaa_samples > 0) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, config.msaa_samples);
  }
  Uint32 flags = SDL_WINDOW_OPENGL;
  if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (config.high_dpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
  const int width = config.width > 0 ? config.width : 1280;
  const int height = config.height > 0 ? config.height : 720;
  w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                flags);
  if (!w->window_) {
    if (error) *error = std::string("cannot open window: ") + SDL_GetError();
    release_video();
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    if (error) *error = std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError();
    SDL_DestroyWindow(w->window_);
    w->window_ = nullptr;
    release_video();
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  if (epoxy_gl_version() < 30) {
    if (error) *error = "the GL driver offers less than OpenGL ES 3.0";
    return nullptr;  // the destructor releases window and context
  }
  w->fullscreen_ = config.fullscreen;
  w->set_vsync(config.vsync);
  if (auto* s = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) w->gl_renderer_ = s;
  if (auto* s = reinterpret_cast<const char*>(glGetString(GL_VERSION))) w->gl_version_ = s;
  w->refresh_size();
  return w;
}

Window::~Window() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) {
    SDL_DestroyWindow(window_);
    release_video();
  }
}

void Window::refresh_size() {
  SDL_GetWindowSize(window_, &win_w_, &win_h_);
  SDL_GL_GetDrawableSize(window_, &pixel_w_, &pixel_h_);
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
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        close_requested_ = true;
        if (callbacks_.on_close) callbacks_.on_close();
        break;
      // Phones send these when a call comes in or the app is switched away.
      case SDL_APP_WILLENTERBACKGROUND:
        set_focused(false);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        set_focused(true);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.windowID == SDL_GetWindowID(window_)) handle_window_event(e.window);
        break;
      default:
        break;
    }
    if (callbacks_.on_event) callbacks_.on_event(e);
  }
  return !close_requested_;
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

void Window::set_fullscreen(bool on) {
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
  refresh_size();
}

bool Window::set_vsync(bool on) {
  // Adaptive vsync first: a late frame tears instead of halving the frame rate.
  bool ok = on ? (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0) : SDL_GL_SetSwapInterval(0) == 0;
  vsync_ = on && ok;
  return ok;
}

}  // namespace zr
