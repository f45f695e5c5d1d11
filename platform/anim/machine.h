#pragma once
// The running state machine of one animator: parameter values, the current state and its
// time. Pure logic, no engine: the Animator component feeds it frame times and turns its
// event callbacks into operation calls.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/controller.h"

namespace zr::anim {

enum class ParamStatus { Ok, Missing, WrongType };

class StateMachine {
 public:
  explicit StateMachine(std::shared_ptr<const ControllerDef> def);

  const ControllerDef& def() const { return *def_; }

  // Parameters. Setting a trigger through set_bool is allowed (true sets it, false clears).
  ParamStatus set_bool(std::string_view name, bool v);
  ParamStatus set_integer(std::string_view name, int32_t v);
  ParamStatus set_float(std::string_view name, float v);
  ParamStatus set_trigger(std::string_view name);
  ParamStatus reset_trigger(std::string_view name);
  ParamStatus get_bool(std::string_view name, bool& out) const;
  ParamStatus get_integer(std::string_view name, int32_t& out) const;
  ParamStatus get_float(std::string_view name, float& out) const;
  bool has_parameter(std::string_view name) const { return def_->param_index(name) >= 0; }
  // A parameter's value (a trigger reads as a bool); null when there is no such parameter.
  const ParamValue* value(std::string_view name) const;

  // Jumps to a state by name at a normalised time; false when there is no such state.
  bool play(std::string_view state, float normalized_time = 0);
  // Back to the default state with every parameter at its default.
  void reset();

  int state_index() const { return state_; }
  const StateDef& state() const { return def_->states[static_cast<size_t>(state_)]; }
  const std::string& state_name() const { return state().name; }
  // Seconds spent in the current state (scaled by the state's speed).
  float state_time() const { return time_; }
  // Passes through the state: 0..1 for the first pass; grows past 1 while a looping state
  // repeats; a non-looping state stops at 1.
  float normalized_time() const;

  // One frame: takes at most one transition (checked before time moves, so a parameter
  // set this frame shows this frame), then advances the state's time and reports every
  // event whose time was passed.
  using EventSink = std::function<void(const StateEvent&)>;
  void advance(float dt, const EventSink& on_event = {});

 private:
  bool condition_holds(const Condition& c) const;
  bool transition_ready(const TransitionDef& t) const;
  void enter(int state, float normalized_time);
  void fire_events(float from_norm, float to_norm, bool include_start, const EventSink& sink) const;

  std::shared_ptr<const ControllerDef> def_;
  std::vector<ParamValue> values_;
  int state_ = 0;
  float time_ = 0;
  bool fresh_ = true;  // entered and not yet advanced: events at time 0 are still due
};

}  // namespace zr::anim
