/*
 * Turns mouse, touch, keyboard and gamepad events into presses, drags and releases on on-screen
 * controls, and accelerometer readings into a steering tilt. handle_event translates device events
 * and queues them; before_update drains that queue through apply once a frame, then publishes the
 * frame's pointer movement and reads the tilt. apply finds a control by hit test, key binding or
 * focus and acts on it through press and release, which share one count per control so that
 * several devices can hold it together. The functions in Input answer from the current engine's
 * system.
 */
#include "platform/input/input_system.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input_event.h"
#include "platform/input/key_bindings.h"
#include "platform/sdl/sdl_library.h"
#include "platform/ui/pointer.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/device_tilt.h"
#include "platform/vehicle/vehicle_settings.h"
#include "platform/window/window.h"

namespace zr {

namespace {
// Slot index in the upper 32 bits, generation in the lower: slot 2, generation 5 gives
// 0x200000005. An object that later takes the same slot under a new generation gets a count of its
// own.
uint64_t hold_key(const Object& o) { return (uint64_t(o.slot_index()) << 32) | o.slot_gen(); }
// Separate on and off levels give hysteresis: a trigger presses above 0.35, stays held at 0.25 and
// lets go at 0.2 or less.
constexpr float kTriggerOn = 0.35f, kTriggerOff = 0.2f, kStickOn = 0.5f, kStickOff = 0.35f;
}  // namespace

// Without a window no device is opened, and input comes only through the pointer and key calls.
InputSystem::InputSystem(Engine& engine, Window* window) : engine_(engine), window_(window) {
  if (window_ && sdl().InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    for (int i = 0; i < sdl().NumJoysticks(); ++i)
      if (sdl().IsGameController(i))
        if (SDL_GameController* pad = sdl().GameControllerOpen(i)) pads_.push_back(pad);
  }
  // A phone's accelerometer steers by tilt when the player asks for it; desktops have none.
  if (window_ && sdl().InitSubSystem(SDL_INIT_SENSOR) == 0) {
    // Stops at the first accelerometer that opens; one that fails to open leaves accel_ null and
    // the search goes on.
    for (int i = 0; i < sdl().NumSensors() && !accel_; ++i)
      if (sdl().SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) accel_ = sdl().SensorOpen(i);
  }
  DeviceTilt::of(engine_).has_sensor = accel_ != nullptr;
  // Clears the shared setting too, so tilt steering does not stay selected on a machine that
  // cannot provide it.
  if (!accel_) vehicle_settings().tilt_steering = false;
}

InputSystem::~InputSystem() {
  // Devices must be closed while their SDL subsystems are still up, so the quit comes last.
  for (SDL_GameController* pad : pads_) sdl().GameControllerClose(pad);
  if (accel_) sdl().SensorClose(accel_);
  if (window_) sdl().QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
}

// Runs every frame and writes zero when the sensor, the setting or the reading is missing, so an
// old tilt never keeps steering.
void InputSystem::read_tilt() {
  const VehicleSettings& vs = vehicle_settings();
  DeviceTilt& t = DeviceTilt::of(engine_);
  float g[3] = {0, 0, 0};
  if (!accel_ || !vs.tilt_steering || sdl().SensorGetData(accel_, g, 3) != 0) {
    t.tilt = 0;
    return;
  }
  // Held in landscape, gravity along the long side is the tilt; 30 degrees is full lock.
  constexpr float kFull = 9.81f * 0.5f, kDead = 0.6f;
  // A reading inside the dead zone counts as level. Past it the value is not rescaled, so the tilt
  // starts at about 0.12 (0.6 / 4.905); 2.45 gives about 0.5. A NaN fails this comparison and is
  // caught by the isfinite test below.
  const float y = std::fabs(g[1]) < kDead ? 0.0f : g[1];
  t.tilt = std::isfinite(y) ? std::clamp(y / kFull, -1.0f, 1.0f) : 0.0f;
}

Vec2 InputSystem::screen() const {
  if (window_) return Vec2(window_->pixel_width(), window_->pixel_height());
  return ui::screen_size();
}

// SDL reports the mouse in window units, while hit tests and pointer positions use drawable
// pixels: at a scale of 2, (100, 50) becomes (200, 100).
Vec2 InputSystem::to_pixels(float x, float y) const {
  const float s = window_ ? window_->pixel_scale() : 1.0f;
  return {x * s, y * s};
}

// Returns -1 for an unknown finger unless allocate is set, so a motion or lift whose touch-down
// was not seen is dropped by the caller.
int InputSystem::touch_id(SDL_FingerID finger, bool allocate) {
  if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
  if (!allocate) return -1;
  int id = 1;  // the lowest free touch id, so ids stay small and stable while held
  for (bool used = true; used; ++id) {
    used = false;
    for (const auto& [f, i] : fingers_) used = used || i == id;
    // Leaves before the loop's ++id, so id is still the free one: with 1 and 3 taken, 1 is
    // rejected and 2 is returned.
    if (!used) break;
  }
  fingers_[finger] = id;
  return id;
}

// Presses and moves are only queued here, but fingers_, pads_ and pad_steer_ change at once.
void InputSystem::handle_event(const InputEvent& event) {
  const SDL_Event& e = event.sdl;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // SDL also makes mouse events out of touches; taking those as well would press a control
      // twice for one finger.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      if (e.type == SDL_MOUSEBUTTONDOWN)
        pointer_down(0, to_pixels(float(e.button.x), float(e.button.y)));
      else
        pointer_up(0, to_pixels(float(e.button.x), float(e.button.y)));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID) pointer_move(0, to_pixels(float(e.motion.x), float(e.motion.y)));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const Vec2 s = screen();
      // Finger coordinates arrive as fractions of the window, so they scale by the screen size and
      // not by the pixel scale.
      const Vec2 pos{e.tfinger.x * s.x, e.tfinger.y * s.y};
      const int id = touch_id(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) break;
      if (e.type == SDL_FINGERDOWN) pointer_down(id, pos);
      else if (e.type == SDL_FINGERMOTION) pointer_move(id, pos);
      else {
        pointer_up(id, pos);
        // The queued release already carries the id, so a new finger may take it in the same
        // frame: the queue keeps that release ahead of the new press.
        fingers_.erase(e.tfinger.fingerId);
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Auto-repeat is dropped; a held key is one press until its release.
      if (e.key.repeat) break;
      if (e.type == SDL_KEYDOWN)
        key_down(sdl().GetKeyName(e.key.keysym.sym));
      else
        key_up(sdl().GetKeyName(e.key.keysym.sym));
      break;
    case SDL_CONTROLLERDEVICEADDED:
      // For an added pad, which is a device index; for a removed one it is an instance id, hence
      // the lookup through the joystick below.
      if (SDL_GameController* pad = sdl().GameControllerOpen(e.cdevice.which)) pads_.push_back(pad);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      for (auto it = pads_.begin(); it != pads_.end(); ++it)
        if (sdl().JoystickInstanceID(sdl().GameControllerGetJoystick(*it)) == e.cdevice.which) {
          sdl().GameControllerClose(*it);
          // Erasing invalidates the iterator, so the loop must end right after it.
          pads_.erase(it);
          break;
        }
      // A pad pulled out mid-drive lets go of everything it held.
      for (const char* k : {"PadGas", "PadBrake", "PadLeft", "PadRight", "PadA", "PadB", "PadX", "PadY", "PadStart", "PadBack"})
        pad_axis(k, false);
      pad_steer_ = 0;
      break;
    case SDL_CONTROLLERAXISMOTION: {
      const float v = static_cast<float>(e.caxis.value) / 32767.0f;
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
        pad_axis("PadGas", pad_held("PadGas") ? v > kTriggerOff : v > kTriggerOn);
      else if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT)
        pad_axis("PadBrake", pad_held("PadBrake") ? v > kTriggerOff : v > kTriggerOn);
      else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        // The analog value goes straight to axis("Horizontal"), apart from the PadLeft and
        // PadRight presses made below. The clamp is needed because the raw minimum, -32768,
        // divides to slightly less than -1.
        pad_steer_ = std::abs(v) < 0.15f ? 0 : std::clamp(v, -1.0f, 1.0f);
        pad_axis("PadLeft", pad_held("PadLeft") ? v < -kStickOff : v < -kStickOn);
        pad_axis("PadRight", pad_held("PadRight") ? v > kStickOff : v > kStickOn);
      }
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const char* name = nullptr;
      switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_A: name = "PadA"; break;
        case SDL_CONTROLLER_BUTTON_B: name = "PadB"; break;
        case SDL_CONTROLLER_BUTTON_X: name = "PadX"; break;
        case SDL_CONTROLLER_BUTTON_Y: name = "PadY"; break;
        case SDL_CONTROLLER_BUTTON_START: name = "PadStart"; break;
        case SDL_CONTROLLER_BUTTON_BACK: name = "PadBack"; break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: name = "PadLeft"; break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: name = "PadRight"; break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: name = "PadUp"; break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: name = "PadDown"; break;
        default: break;
      }
      if (name) pad_axis(name, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    }
    default:
      break;
  }
}

// Starts from the applied state and lets the last queued event for the key decide: a key not yet
// in keys_ with a press waiting counts as held.
bool InputSystem::pad_held(const std::string& key) const {
  // What is held once the queue is applied, so a trigger wobbling around the threshold
  // sends one press and one release, not a stream.
  const std::string k = normalize_key_name(key);
  bool held = keys_.count(k) > 0;
  for (const auto& p : queue_)
    if (p.key == k) held = p.kind == Pending::Kind::KeyDown;
  return held;
}

// Queues only changes, so a stream of axis events above the threshold makes one press.
void InputSystem::pad_axis(const std::string& key, bool on) {
  const bool held = pad_held(key);
  if (on && !held) key_down(key);
  if (!on && held) key_up(key);
}

void InputSystem::pointer_down(int id, Vec2 pos) { queue_.push_back({Pending::Kind::Down, id, pos, {}}); }
void InputSystem::pointer_move(int id, Vec2 pos) { queue_.push_back({Pending::Kind::Move, id, pos, {}}); }
void InputSystem::pointer_up(int id, Vec2 pos) { queue_.push_back({Pending::Kind::Up, id, pos, {}}); }
void InputSystem::key_down(const std::string& key) { queue_.push_back({Pending::Kind::KeyDown, 0, {}, normalize_key_name(key)}); }
void InputSystem::key_up(const std::string& key) { queue_.push_back({Pending::Kind::KeyUp, 0, {}, normalize_key_name(key)}); }

bool InputSystem::key_held(const std::string& key) const { return keys_.count(normalize_key_name(key)) > 0; }

// Follows the same order as the KeyDown case of apply, binding first and then focus for a confirm
// key; the two must stay in step for the answer to be true.
Object* InputSystem::target_of_key(const std::string& key) const {
  const std::string k = normalize_key_name(key);
  if (Object* t = bound_target(k)) return t;
  return action_has_key("confirm", k) ? focus_.get() : nullptr;
}

// Runs until the queue is empty, so an event queued by a handler during the loop is applied in
// this frame too. Each entry is moved out and popped before it is applied, which keeps it valid if
// the queue grows meanwhile.
void InputSystem::before_update() {
  while (!queue_.empty()) {
    Pending p = std::move(queue_.front());
    queue_.pop_front();
    if (!ignore_input_) apply(p);
    else if (p.kind == Pending::Kind::KeyDown && unbound_key_) unbound_key_(p.key);
  }
  if (!ignore_input_ && !keys_.empty()) press_held_keys();
  // Published after the drain, so axis() returns the same movement for the whole frame, the sum of
  // all moves applied in it.
  frame_delta_ = pending_delta_;
  pending_delta_ = Vec2(0);
  read_tilt();
}

void InputSystem::scene_unloading() {
  // The controls are about to go; nothing is released on them, and nothing stays held.
  pointers_.clear();
  // keys_ is kept on purpose of the state it records: a key still down has no target any more, so
  // press_held_keys can press a control of the next scene with it. Pointers need a fresh down.
  key_targets_.clear();
  holds_.clear();
  focus_.reset();
  primary_held_ = false;
  primary_id_ = -1;
}

void InputSystem::press(Object* control, int pointer_id, Vec2 pos) {
  if (!control) return;
  // Only the first holder sends press_down. With a key and a finger on one pedal the count goes 1,
  // 2, and back to 1 when either lets go; press_up follows at 0.
  if (holds_[hold_key(*control)]++ == 0) ui::press_down(*control, PointerEvent{pointer_id, pos});
}

void InputSystem::release(Object* control, int pointer_id, Vec2 pos, bool click) {
  if (!control) return;
  auto it = holds_.find(hold_key(*control));
  if (it == holds_.end()) return;
  if (--it->second > 0) return;
  // The entry goes before the notification, so a handler that presses the control again starts a
  // new count. The click flag of the last holder to let go is the one that counts.
  holds_.erase(it);
  ui::press_up(*control, PointerEvent{pointer_id, pos}, click);
}

// The highest priority wins, and among equals the first one found. Testing best first lets a
// binding set with a negative priority win when it is alone. A match whose target is gone or
// inactive is passed over, so a later binding of the same key can still serve.
Object* InputSystem::bound_target(const std::string& key, const KeyBinding** binding) const {
  Object* best = nullptr;
  int32_t best_priority = 0;
  if (binding) *binding = nullptr;
  for (KeyBindings* kb : engine_.find_all<KeyBindings>()) {
    if (!kb->enabled() || (best && kb->priority <= best_priority)) continue;
    for (const auto& b : kb->bindings)
      if (b.matches(key))
        if (Object* t = b.target.get(); t && t->active()) {
          best = t;
          best_priority = kb->priority;
          if (binding) *binding = &b;
          break;
        }
  }
  return best;
}

void InputSystem::press_held_keys() {
  for (const std::string& key : keys_) {
    // A key that already pressed something is skipped until its release, even if that control has
    // since gone, so one press never moves on to a second control.
    if (key_targets_.count(key)) continue;
    const KeyBinding* binding = nullptr;
    Object* target = bound_target(key, &binding);
    if (!target || !binding || !binding->press_when_shown) continue;
    key_targets_[key] = Handle<Object>(target);
    press(target, 0, Vec2(0));
  }
}

void InputSystem::cycle_focus() {
  std::vector<Object*> buttons;
  for (Button* b : engine_.find_all<Button>())
    if (b->enabled() && b->interactable) buttons.push_back(&b->object());
  if (buttons.empty()) return;
  auto it = std::find(buttons.begin(), buttons.end(), focus_.get());
  // Wraps from the last button to the first, and also starts at the first when the focus is empty
  // or not among the usable buttons.
  focus_ = Handle<Object>(it == buttons.end() || std::next(it) == buttons.end() ? buttons.front() : *std::next(it));
}

void InputSystem::apply(const Pending& p) {
  using K = Pending::Kind;
  switch (p.kind) {
    case K::Down: {
      if (pointers_.count(p.id)) break;  // a second down without an up: ignore
      Object* control = ui::pointer_target(ui::hit_test(engine_, p.pos, screen()));
      // Recorded even when no control was hit, so the pointer still counts as held and its
      // movement is still tracked.
      pointers_[p.id] = {Handle<Object>(control), p.pos};
      if (primary_id_ < 0) {
        primary_id_ = p.id;
        primary_held_ = true;
      }
      // Starting from the touch point keeps the first move from measuring its distance from where
      // an earlier touch ended.
      if (p.id == primary_id_) primary_pos_ = p.pos;
      press(control, p.id, p.pos);
      if (control)
        if (Slider* s = control->get<Slider>()) s->drag_to(p.pos, screen());
      break;
    }
    case K::Move: {
      if (p.id == 0 || p.id == primary_id_) {
        // A mouse that is not the primary pointer is measured from its own last position and
        // leaves primary_pos_ alone, so hovering feeds the Mouse axes without changing
        // pointer_position().
        if (p.id == 0 && primary_id_ != 0) {
          pending_delta_ += p.pos - mouse_pos_;
        } else {
          pending_delta_ += p.pos - primary_pos_;
          primary_pos_ = p.pos;
        }
      }
      if (p.id == 0) mouse_pos_ = p.pos;
      auto it = pointers_.find(p.id);
      if (it == pointers_.end()) break;
      // Kept current for every held pointer, so one that becomes primary later continues from
      // where it is, without a jump in the delta.
      it->second.pos = p.pos;
      if (Object* c = it->second.control.get())
        if (Slider* s = c->get<Slider>()) s->drag_to(p.pos, screen());
      break;
    }
    case K::Up: {
      auto it = pointers_.find(p.id);
      if (it == pointers_.end()) break;
      Object* control = it->second.control.get();
      pointers_.erase(it);
      if (control) {
        // A click only when released over the control it went down on.
        const bool over = ui::pointer_target(ui::hit_test(engine_, p.pos, screen())) == control;
        release(control, p.id, p.pos, over);
      }
      if (p.id == primary_id_) {
        primary_id_ = -1;
        primary_held_ = false;
        if (!pointers_.empty()) {  // the next finger still down takes over
          // The map is ordered by id, so the lowest id still down takes over.
          primary_id_ = pointers_.begin()->first;
          primary_pos_ = pointers_.begin()->second.pos;
          primary_held_ = true;
        }
      }
      if (p.id == 0) mouse_pos_ = p.pos;
      break;
    }
    case K::KeyDown: {
      // A key already held is ignored. An accepted one stays in keys_ even if nothing takes it,
      // since axis() and press_held_keys read that set.
      if (!keys_.insert(p.key).second) break;
      Object* target = bound_target(p.key);
      if (!target && action_has_key("confirm", p.key)) target = focus_.get();
      if (target) {
        key_targets_[p.key] = Handle<Object>(target);
        press(target, 0, Vec2(0));
        break;
      }
      if (action_has_key("next", p.key)) cycle_focus();
      else if (unbound_key_) unbound_key_(p.key);
      break;
    }
    case K::KeyUp: {
      if (!keys_.erase(p.key)) break;
      auto it = key_targets_.find(p.key);
      if (it == key_targets_.end()) break;
      // The control comes from the press, not from a new lookup: if Enter went down on one button
      // and the focus then moved, the first button still gets the release. Keys have no position
      // to test, so they release with a click.
      Object* target = it->second.get();
      key_targets_.erase(it);
      release(target, 0, Vec2(0), true);
      break;
    }
  }
}

float InputSystem::axis(std::string_view name) const {
  // Scales by width so equal swipes match across resolutions: 100 pixels at 1280 wide and 200 at
  // 2560 both give 10. The lower bound of 1 avoids dividing by zero.
  const float per_pixel = 0.1f * 1280.0f / std::max(screen().x, 1.0f);
  if (name == "Mouse X") return frame_delta_.x * per_pixel;
  if (name == "Mouse Y") return -frame_delta_.y * per_pixel;
  // Looks names up as given, so they must already be in the normalized form that keys_ holds.
  auto held = [&](const char* k) { return keys_.count(k) ? 1.0f : 0.0f; };
  if (name == "Horizontal")
    return std::clamp(held("right") + held("d") - held("left") - held("a") + pad_steer_, -1.0f, 1.0f);
  if (name == "Vertical") return std::clamp(held("up") + held("w") - held("down") - held("s"), -1.0f, 1.0f);
  return 0;
}

namespace Input {
namespace {
// Looked up on each call, so reads follow whichever engine is current; null when there is no
// engine or it has no input system.
InputSystem* current() {
  Engine* e = Engine::current();
  return e ? e->system<InputSystem>() : nullptr;
}
}  // namespace
float axis(std::string_view name) {
  InputSystem* s = current();
  return s ? s->axis(name) : 0.0f;
}
bool pointer_held() {
  InputSystem* s = current();
  return s && s->pointer_held();
}
Vec2 pointer_position() {
  InputSystem* s = current();
  return s ? s->pointer_position() : Vec2(0);
}
}  // namespace Input

void register_input_components() { Registry::global().add<KeyBindings>(); }

}  // namespace zr
