#pragma once
// The Animator component: runs a controller's state machine on its object every frame (in
// scaled time, after the frame's routines and delayed calls) and poses the object's parts
// from the current state. Parameter names the controller lacks are one log line, never a
// crash; a controller file that cannot be used is logged once, naming the file, and leaves
// the animator idle. Enabling the component (again) starts from the default state with
// every parameter at its default.
#include <memory>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "platform/anim/machine.h"
#include "platform/anim/pose_driver.h"
#include "platform/core/component.h"

namespace zr {

class Animator final : public Component {
 public:
  ZR_COMPONENT(Animator);
  static void describe(ClassBuilder<Animator>& c);

  // Scene-configured.
  std::string controller;  // asset name, e.g. "animators/passenger.json"
  float speed = 1;         // playback rate of every state
  bool apply_pose = true;  // false: run the state machine only

  void set_bool(std::string_view name, bool value);
  void set_integer(std::string_view name, int32_t value);
  void set_float(std::string_view name, float value);
  void set_trigger(std::string_view name);
  void reset_trigger(std::string_view name);
  bool get_bool(std::string_view name) const;
  int32_t get_integer(std::string_view name) const;
  float get_float(std::string_view name) const;
  bool has_parameter(std::string_view name) const;
  // A parameter's value, or nothing (and no log line) when there is no such parameter or
  // no controller.
  std::optional<anim::ParamValue> parameter(std::string_view name) const;

  // Jumps to a state by name; an unknown name is logged.
  // Without a time: starts the state from its beginning unless it is already playing, in
  // which case it carries on. With a time (0..1 of the state): jumps there.
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
  void play(std::string_view state, float normalized_time = kKeepTime);

  // Empty while no controller is loaded.
  std::string current_state() const;
  bool is_in_state(std::string_view state) const { return current_state() == state; }
  float normalized_time() const;
  float state_time() const;

  bool loaded() const;
  const std::string& load_error() const { return load_error_; }

  // One step of dt scaled seconds, times speed (late_update passes the frame time).
  void evaluate(float dt);

  void late_update() override;
  void on_enable() override;

 private:
  void play_op(std::string state) { play(state); }
  void set_trigger_op(std::string name) { set_trigger(name); }
  void reset_trigger_op(std::string name) { reset_trigger(name); }
  anim::StateMachine* machine() const;
  void report(anim::ParamStatus s, std::string_view name, const char* wanted) const;
  void fire(const anim::StateEvent& e);

  mutable std::unique_ptr<anim::StateMachine> machine_;
  mutable std::string loaded_name_;
  mutable std::string load_error_;
  PoseDriver pose_;
};

void register_anim_components();

}  // namespace zr
