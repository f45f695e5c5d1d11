#pragma once
// The game in a window: the SDL window with its GL context, the render and input systems,
// the real-time loop (vsync, or a frame cap without it), F12 / F3, the developer console
// on a terminal's stdin, and what losing focus does. Also the --screenshot run: a hidden
// window on SDL's offscreen driver, N fixed frames, the last one written as a PNG.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/window/window.h"

namespace zr {

class Console;
class Engine;
class InputSystem;
class RenderSystem;
struct Options;

// Losing focus (a phone call, switching apps) must not cost a fare. While the level timer
// runs, the game's own pause panel opens, exactly as the pause button does (the player
// resumes from it). Elsewhere time stands still until focus returns. Sound is muted while
// the game is away either way. Everything goes through the class registry by name, so the
// app does not depend on gameplay headers.
class FocusPause {
 public:
  explicit FocusPause(Engine& engine) : engine_(engine) {}
  void focus_lost();
  void focus_gained();
  bool away() const { return away_; }
  // A phone app sent to the background: as a focus loss, and the engine's pause hold keeps
  // everything still (sound too) until it comes back; the settings reach the disk now, as
  // the app may be ended there without notice. Coming back releases the hold; a pause
  // panel that opened stays for the player.
  void entered_background();
  void entered_foreground();
  bool in_background() const { return background_; }
  // True when the last focus loss opened the gameplay pause panel.
  bool paused_gameplay() const { return paused_gameplay_; }

 private:
  Engine& engine_;
  bool away_ = false;
  bool paused_gameplay_ = false;
  bool stopped_time_ = false;
  bool muted_ = false;
  bool background_ = false;
  float saved_music_ = 1, saved_effects_ = 1;
};

// Whether the level timer runs: the TimeCount field of the scene's Zorvo_GameManager, read
// through the registry (false when the scene has none).
bool level_timer_running(Engine& engine);
// Calls the GamePause operation of the scene's Zorvo_GamePannels; false when there is none.
bool open_gameplay_pause(Engine& engine);

// The window's size in the settings store: what the player last left it at (none when
// never saved or not believable), and the saving of a new one.
WindowSize saved_window_size();
void save_window_size(WindowSize size);

// Developer-console lines typed on the terminal the game was started from. Polled once a
// frame, never blocks; does nothing when stdin is not a terminal (or after end of input).
class TerminalConsole {
 public:
  TerminalConsole(Engine& engine, int fd);
  ~TerminalConsole();
  void poll();
  bool enabled() const { return fd_ >= 0; }
  Console& console() { return *console_; }

 private:
  Engine& engine_;
  std::unique_ptr<Console> console_;
  int fd_ = -1;
  std::string pending_;
};

class WindowedGame {
 public:
  WindowedGame();
  ~WindowedGame();
  WindowedGame(const WindowedGame&) = delete;
  WindowedGame& operator=(const WindowedGame&) = delete;

  // Opens the window (hidden and offscreen for --screenshot) and adds the render and input
  // systems to the engine. False with the reason when there is no display or no GL ES 3.
  // The engine must be destroyed before this object: its renderer needs the GL context.
  bool open(Engine& engine, const Options& options, const std::optional<std::filesystem::path>& data_dir,
            std::string* error);
  bool is_open() const { return window_ != nullptr; }

  // Runs until the window closes, a quit is requested or --frames are done; the exit status.
  int run();
  // One frame's window work for a loop run elsewhere (the demo): events, pacing. False once
  // the window was closed or a quit requested.
  bool pump();
  // Called after each frame of run(), outside the frame (the game's "Watch replay" plays there).
  void set_between_frames(std::function<void()> f) { between_frames_ = std::move(f); }
  // Hears every key no control took, beside the drawing's own (F3, F12).
  void set_key_listener(std::function<void(const std::string&)> f) { key_listener_ = std::move(f); }

 private:
  std::chrono::steady_clock::time_point next_pump_{};

 public:

  Window* window() const { return window_.get(); }
  RenderSystem* render() const { return render_; }

 private:
  int run_screenshot();
  void note_first_frame();

  std::unique_ptr<Window> window_;
  std::unique_ptr<FocusPause> focus_;
  Engine* engine_ = nullptr;
  RenderSystem* render_ = nullptr;
  InputSystem* input_ = nullptr;
  const Options* options_ = nullptr;
  bool first_frame_noted_ = false;
  std::function<void()> between_frames_;
  std::function<void(const std::string&)> key_listener_;
};

}  // namespace zr
