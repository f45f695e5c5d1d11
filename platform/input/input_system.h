#pragma once
// Pointer, keyboard and gamepad input. Every device ends in the same press notifications
// (ui::press_down / press_up) on on-screen controls, so a key bound to the gas pedal, the
// right trigger and a thumb on the pedal all behave alike. Events are queued as they
// arrive and applied at the start of the next frame, before the per-frame calls.
//
// Game components read pointer state through Input: axis("Mouse X"), pointer_held().
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/engine.h"

// The devices SDL opens for us, known here by name only.
struct _SDL_GameController;
struct _SDL_Sensor;

namespace zr {

struct KeyBinding;

class Window;
struct InputEvent;  // platform/input/input_event.h

class InputSystem : public EngineSystem {
 public:
  explicit InputSystem(Engine& engine, Window* window = nullptr);
  ~InputSystem() override;

  // ---- feeding (the window's event pump, or tests) ----
  void handle_event(const InputEvent& event);
  // Pointers in drawable pixels (origin top left). Id 0 is the mouse; touches use 1 and up.
  void pointer_down(int id, Vec2 pos);
  void pointer_move(int id, Vec2 pos);
  void pointer_up(int id, Vec2 pos);
  void key_down(const std::string& key);
  void key_up(const std::string& key);

  void before_update() override;
  void scene_unloading() override;

  // ---- reading ----
  // "Mouse X" / "Mouse Y": primary pointer movement this frame (x right, y up), in tenths
  // of a 1280-wide screen pixel's worth; "Horizontal" / "Vertical": -1..1 from keys and stick.
  float axis(std::string_view name) const;
  bool pointer_held() const { return primary_held_; }
  Vec2 pointer_position() const { return primary_pos_; }
  size_t held_pointer_count() const { return pointers_.size(); }
  // The control a key or pad press acts on when no binding names it (Enter, pad A).
  void set_focus(Object* control) { focus_ = Handle<Object>(control); }
  // Keys that no control and no focus move took go here (the windowed game's own keys).
  void set_unbound_key(std::function<void(const std::string& key)> f) { unbound_key_ = std::move(f); }
  Object* focus() const { return focus_.get(); }
  // While on (a replay plays in the window), nothing reaches the controls: pointers and
  // keys are dropped, except that a key still goes to the unbound-key listener.
  void set_ignore_input(bool on) { ignore_input_ = on; }
  bool key_held(const std::string& key) const;
  // The control a press of the key would act on now (nullptr: none, so a built-in such as
  // F3 or Tab, or nothing). One key acts on one control at most.
  Object* target_of_key(const std::string& key) const;

 private:
  struct Pending {
    enum class Kind { Down, Move, Up, KeyDown, KeyUp } kind;
    int id = 0;
    Vec2 pos{0};
    std::string key;
  };
  struct Pointer {
    Handle<Object> control;
    Vec2 pos;
  };

  void apply(const Pending& p);
  void press(Object* control, int pointer_id, Vec2 pos);
  void release(Object* control, int pointer_id, Vec2 pos, bool click);
  // The shown control the key is bound to, and the binding that won (may be null).
  Object* bound_target(const std::string& key, const KeyBinding** binding = nullptr) const;
  // Keys held with nothing pressed yet whose control has just appeared and asks for it.
  void press_held_keys();
  void pad_axis(const std::string& key, bool on);
  bool pad_held(const std::string& key) const;
  void cycle_focus();
  Vec2 screen() const;
  Vec2 to_pixels(float x, float y) const;
  int touch_id(int64_t finger, bool allocate);  // SDL_FingerID
  void read_tilt();

  Engine& engine_;
  Window* window_;
  std::deque<Pending> queue_;
  std::map<int, Pointer> pointers_;
  std::unordered_set<std::string> keys_;            // held keys (normalized names)
  std::unordered_map<std::string, Handle<Object>> key_targets_;  // what each held key pressed
  std::map<uint64_t, int> holds_;  // press count per control (slot and generation) across devices
  std::map<int64_t, int> fingers_;  // touch id per SDL finger
  std::vector<_SDL_GameController*> pads_;
  _SDL_Sensor* accel_ = nullptr;
  Handle<Object> focus_;
  std::function<void(const std::string&)> unbound_key_;
  bool primary_held_ = false;
  bool ignore_input_ = false;
  int primary_id_ = -1;
  Vec2 primary_pos_{0};
  Vec2 mouse_pos_{0};
  Vec2 pending_delta_{0}, frame_delta_{0};
  float pad_steer_ = 0;
};

// Game-facing reads of the current engine's input; zero / false when it has none (headless).
namespace Input {
float axis(std::string_view name);
bool pointer_held();
Vec2 pointer_position();
}  // namespace Input

void register_input_components();

}  // namespace zr
