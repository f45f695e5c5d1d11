#include "app/windowed.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/console.h"
#include "app/options.h"
#ifdef __EMSCRIPTEN__
#include "app/web_console.h"
#endif
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/input/key_bindings.h"
#include "platform/render/gl_program.h"
#include "platform/render/render_system.h"
#include "platform/replay/recorder.h"
#include "platform/sdl/sdl_library.h"
#include "platform/services/quit.h"
#include "platform/store/settings.h"
#include "platform/ui/widgets.h"
#include "platform/window/frame_pacer.h"
#include "platform/window/main_loop.h"
#include "platform/window/window.h"

namespace zr {

namespace {

// Seconds since the kernel started this process (start-up time, for the log).
double seconds_since_process_start() {
  std::ifstream stat("/proc/self/stat"), up("/proc/uptime");
  const std::string s((std::istreambuf_iterator<char>(stat)), {});
  const auto close = s.rfind(')');
  if (close == std::string::npos || close + 2 > s.size()) return -1;
  std::istringstream rest(s.substr(close + 2));
  std::string field;
  for (int i = 3; i < 22; ++i) rest >> field;  // field 22 is the start time in clock ticks
  double start_ticks = 0, uptime = 0;
  if (!(rest >> start_ticks) || !(up >> uptime)) return -1;
  return uptime - start_ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

Component* first_component(Engine& engine, const char* class_name, const ClassInfo** cls) {
  *cls = Registry::global().find(class_name);
  return *cls ? engine.find_component(**cls) : nullptr;
}

// The frame rate the automatic render scale aims for: the display's (or the frame cap's),
// and no more than 60: beyond that, resolution is worth more than frames.
double auto_scale_target_fps(Window& window, const Options& options) {
  double fps = options.frame_cap > 0 ? options.frame_cap : 60;
  if (window.vsync()) {
    SDL_DisplayMode mode{};
    const int display = sdl().GetWindowDisplayIndex(window.sdl_window());
    fps = display >= 0 && sdl().GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
  }
  return std::min(fps, 60.0);
}

}  // namespace

bool level_timer_running(Engine& engine) {
  const ClassInfo* cls = nullptr;
  Component* manager = first_component(engine, "Zorvo_GameManager", &cls);
  if (!manager) return false;
  const FieldInfo* f = cls->field("TimeCount");
  if (!f || f->codec != CodecFor<bool>::get()) return false;
  return *static_cast<const bool*>(f->address(static_cast<void*>(manager)));
}

bool open_gameplay_pause(Engine& engine) {
  const ClassInfo* cls = nullptr;
  Component* panels = first_component(engine, "Zorvo_GamePannels", &cls);
  if (!panels) return false;
  const OpInfo* op = cls->op("GamePause");
  return op && call_operation(panels->object(), *cls, *op, Arg{});
}

void FocusPause::focus_lost() {
  if (away_) return;
  away_ = true;
  paused_gameplay_ = level_timer_running(engine_) && open_gameplay_pause(engine_);
  if (!paused_gameplay_) {
    // A hold rather than a scale of 0: what the game sets while we are away (the call's
    // answer runs on real time) is what it comes back to.
    stopped_time_ = true;
    engine_.hold_pause();
  }
  if (AudioSystem* audio = engine_.system<AudioSystem>()) {
    muted_ = true;
    saved_music_ = audio->music_volume();
    saved_effects_ = audio->effects_volume();
    audio->set_music_volume(0);
    audio->set_effects_volume(0);
  }
}

void FocusPause::focus_gained() {
  if (!away_) return;
  away_ = false;
  // The pause panel stays up: the player resumes from it, as after pressing pause.
  if (stopped_time_) {
    stopped_time_ = false;
    engine_.release_pause();
  }
  if (AudioSystem* audio = engine_.system<AudioSystem>(); audio && muted_) {
    audio->set_music_volume(saved_music_);
    audio->set_effects_volume(saved_effects_);
  }
  muted_ = false;
}

void FocusPause::entered_background() {
  if (background_) return;
  background_ = true;
  focus_lost();
  engine_.hold_pause();
  if (!settings().flush()) log_line("settings: not all saved before going to the background");
}

void FocusPause::entered_foreground() {
  if (!background_) return;
  background_ = false;
  engine_.release_pause();
  focus_gained();
}

TerminalConsole::TerminalConsole(Engine& engine, int fd) : engine_(engine), console_(std::make_unique<Console>(engine)) {
  if (fd >= 0 && isatty(fd)) fd_ = fd;
}

TerminalConsole::~TerminalConsole() = default;

void TerminalConsole::poll() {
  if (fd_ < 0) return;
  for (;;) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0 || !(p.revents & (POLLIN | POLLHUP))) break;
    char buf[1024];
    const ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n <= 0) {  // end of input (Ctrl-D) or a closed terminal: stop listening
      fd_ = -1;
      break;
    }
    pending_.append(buf, static_cast<size_t>(n));
  }
  for (size_t nl; (nl = pending_.find('\n')) != std::string::npos;) {
    const std::string line = pending_.substr(0, nl);
    pending_.erase(0, nl + 1);
    // The console reaches past the recorded inputs: a run it touched cannot be replayed.
    if (replay::Recorder* rec = engine_.system<replay::Recorder>()) rec->spoil("a console command was typed: " + line);
    const ConsoleResult r = console_->run(line);
    if (!r.output.empty()) std::fprintf(stdout, "%s%s", r.output.c_str(), r.output.back() == '\n' ? "" : "\n");
    if (!r.ok) std::fprintf(stderr, "console: %s\n", r.error.c_str());
    std::fflush(stdout);
  }
}

namespace {
constexpr const char* kWindowWidth = "WindowWidth";
constexpr const char* kWindowHeight = "WindowHeight";
}  // namespace

WindowSize saved_window_size() {
  const int w = settings().read_int(kWindowWidth), h = settings().read_int(kWindowHeight);
  // A size no window could usefully have (a damaged or hand-edited store) counts as none.
  if (w < 320 || h < 240 || w > 16384 || h > 16384) return {};
  return {w, h};
}

void save_window_size(WindowSize size) {
  if (size.width < 320 || size.height < 240) return;
  if (settings().read_int(kWindowWidth) != size.width) settings().write_int(kWindowWidth, size.width);
  if (settings().read_int(kWindowHeight) != size.height) settings().write_int(kWindowHeight, size.height);
}

WindowedGame::WindowedGame() = default;
WindowedGame::~WindowedGame() = default;

bool WindowedGame::open(Engine& engine, const Options& options, const std::optional<std::filesystem::path>& data_dir,
                        std::string* error) {
  engine_ = &engine;
  options_ = &options;
  const bool shot = options.screenshot.has_value();
  // A screenshot run needs no display; a player's choice of driver is kept.
  if (shot) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  WindowConfig cfg;
  cfg.width = options.width;
  cfg.height = options.height;
  // Without --size: the size the player left the window at, or the largest that fits.
  if (!shot && !options.size_given) {
    const WindowSize saved = saved_window_size();
    if (saved.width > 0) {
      cfg.width = saved.width;
      cfg.height = saved.height;
    } else {
      cfg.fill_display = true;
    }
  }
  cfg.fullscreen = options.fullscreen && !shot;
  cfg.vsync = options.vsync && !shot;
  cfg.hidden = shot;
  cfg.resizable = !shot;
  cfg.high_dpi = !shot;  // the picture is exactly the size asked for
  window_ = Window::open(cfg, error);
  if (!window_) return false;
  // Linked shader programs are kept beside the settings, so the next start skips compiling them.
  if (data_dir) set_program_cache_dir((*data_dir / "programs").string());
  auto rs = RenderSystem::create(engine, *window_, error);
  if (!rs) {
    window_.reset();
    return false;
  }
  // The preset's render scale unless one is given.
  if (const RenderQuality* q = find_quality_preset(options.quality)) rs->set_quality(*q);
  if (options.render_scale > 0) rs->set_render_scale(options.render_scale);
  rs->auto_scaler().set_target_fps(auto_scale_target_fps(*window_, options));
  if (options.auto_render_scale) rs->set_auto_scale(true);
  rs->screenshot_dir = data_dir ? data_dir->string() : std::string(".");
  rs->set_present(!shot);
  render_ = engine.add_system(std::move(rs));
  // A replay plays the recorded inputs; the player's own would change the run.
  if (!shot && !options.replay) {
    input_ = engine.add_system(std::make_unique<InputSystem>(engine, window_.get()));
    // The drawing's own keys: F3 the frame overlay, F12 a screenshot into the data folder.
    input_->set_unbound_key([this](const std::string& key) {
      if (zr::action_has_key("overlay", key)) render_->toggle_overlay();
      if (zr::action_has_key("screenshot", key)) render_->request_screenshot();
      if (key_listener_) key_listener_(key);
    });
  }
  focus_ = std::make_unique<FocusPause>(engine);
  // A thumb needs about 9 mm whatever the screen's density.
  ui::set_min_touch_size(9.0f * window_->pixels_per_mm());
  WindowCallbacks& cb = window_->callbacks();
  if (!shot)
    cb.on_resized = [this](int, int) {
      if (!window_->fullscreen()) save_window_size({window_->width(), window_->height()});
    };
  cb.on_event = [this](const InputEvent& e) {
    if (input_) input_->handle_event(e);
  };
  // A run being recorded notes each of these where it happened, between two frames.
  auto note = [this](replay::InputKind k) {
    if (replay::Recorder* r = engine_->system<replay::Recorder>()) r->note(k);
  };
  cb.on_focus_lost = [this, note] {
    if (options_->screenshot || options_->replay) return;
    note(replay::InputKind::focus_lost);
    focus_->focus_lost();
  };
  cb.on_focus_gained = [this, note] {
    if (options_->screenshot || options_->replay) return;
    note(replay::InputKind::focus_gained);
    focus_->focus_gained();
  };
  cb.on_background = [this, note] {
    if (options_->screenshot || options_->replay) return;
    note(replay::InputKind::background);
    focus_->entered_background();
  };
  cb.on_foreground = [this, note] {
    if (options_->screenshot || options_->replay) return;
    note(replay::InputKind::foreground);
    focus_->entered_foreground();
  };
  log_line("window: " + std::to_string(window_->pixel_width()) + "x" + std::to_string(window_->pixel_height()) +
           " on " + window_->gl_renderer() + (window_->vsync() ? ", vsync" : ", frame cap"));
  return true;
}

void WindowedGame::note_first_frame() {
  if (first_frame_noted_) return;
  first_frame_noted_ = true;
  char line[96];
  std::snprintf(line, sizeof line, "first frame drawn %.0f ms after start", seconds_since_process_start() * 1000.0);
  log_line(line);
}

int WindowedGame::run_screenshot() {
  const long frames = options_->frames >= 0 ? options_->frames : 1;
  for (long i = 0; i < frames && !quit_requested(); ++i) {
    window_->pump_events();
    engine_->frame_seconds(options_->frame_seconds);
    note_first_frame();
  }
  std::string error;
  if (!render_->render_to_png(*options_->screenshot, &error)) {
    std::fprintf(stderr, "zorvo: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

bool WindowedGame::pump() {
  if (!window_) return false;
  note_first_frame();
  // Keep to the frame time the demo steps by, so it plays at the speed of the eye.
  const auto now = std::chrono::steady_clock::now();
  const auto step = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(options_->frame_seconds));
  if (next_pump_ > now) std::this_thread::sleep_until(next_pump_);
  next_pump_ = std::max(now, next_pump_) + step;
  return window_->pump_events() && !quit_requested();
}

int WindowedGame::run() {
  if (!window_) return 1;
  if (options_->screenshot) return run_screenshot();
  // The loop's state lives on the heap: in a browser this call does not stay on the stack.
  struct Loop {
    Loop(Engine& engine, double cap) : console(engine, STDIN_FILENO), pacer(cap) {}
    TerminalConsole console;
    FramePacer pacer;
    long frame = 0;
  };
  auto loop = std::make_shared<Loop>(*engine_, options_->frame_cap);
  loop->console.console().set_screenshot(
      [this](const std::string& path, std::string* error) { return render_->render_to_png(path, error); });
  if (loop->console.enabled()) std::puts("console: type commands here ('help' lists them)");
#ifdef __EMSCRIPTEN__
  web_console_attach(&loop->console.console());
#endif
  run_main_loop(
      [this, loop] {
        if (!window_->pump_events() || quit_requested()) return false;
        engine_->frame_seconds(loop->pacer.tick());
        note_first_frame();
        loop->console.poll();
        if (between_frames_) between_frames_();
        return !(options_->frames >= 0 && ++loop->frame >= options_->frames);
      },
      [this, loop] {
        loop->pacer.wait(window_->vsync());
        // In the background the game stands still: a few frames a second keep it responsive
        // without spending a phone's battery (a minimised window's swap does not wait).
        if (!window_->focused()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
      });
  return 0;
}

}  // namespace zr
