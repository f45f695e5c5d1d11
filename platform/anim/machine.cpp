/*
 * Runs one animator against a shared, read-only controller definition. Setters change parameter
 * values; advance then picks at most one transition, enters its target, moves time and reports the
 * events passed. Values are held in a list parallel to the definition's parameters, so a
 * parameter's index serves both. Time is stored in seconds and divided by the state's duration
 * wherever a normalised time is needed.
 */
#include "platform/anim/machine.h"

#include <algorithm>
#include <cmath>

namespace zr::anim {

// `def` must not be null, since reset reads through it at once.
StateMachine::StateMachine(std::shared_ptr<const ControllerDef> def) : def_(std::move(def)) { reset(); }

// Each value starts as a copy of its parameter's default, which also fixes the variant type that
// the getters and conditions expect.
void StateMachine::reset() {
  values_.clear();
  for (const auto& p : def_->params) values_.push_back(p.initial);
  enter(def_->default_state, 0);
}

namespace {
bool is_boolish(ParamType t) { return t == ParamType::Bool || t == ParamType::Trigger; }
}  // namespace

// As in the other setters, a missing name or wrong type leaves the values untouched, and a
// successful write keeps the variant's type.
ParamStatus StateMachine::set_bool(std::string_view name, bool v) {
  int i = def_->param_index(name);
  if (i < 0) return ParamStatus::Missing;
  if (!is_boolish(def_->params[static_cast<size_t>(i)].type)) return ParamStatus::WrongType;
  values_[static_cast<size_t>(i)] = v;
  return ParamStatus::Ok;
}

ParamStatus StateMachine::set_integer(std::string_view name, int32_t v) {
  int i = def_->param_index(name);
  if (i < 0) return ParamStatus::Missing;
  if (def_->params[static_cast<size_t>(i)].type != ParamType::Int) return ParamStatus::WrongType;
  values_[static_cast<size_t>(i)] = v;
  return ParamStatus::Ok;
}

ParamStatus StateMachine::set_float(std::string_view name, float v) {
  int i = def_->param_index(name);
  if (i < 0) return ParamStatus::Missing;
  if (def_->params[static_cast<size_t>(i)].type != ParamType::Float) return ParamStatus::WrongType;
  values_[static_cast<size_t>(i)] = v;
  return ParamStatus::Ok;
}

// The trigger stays set across frames until a transition that tests it is taken, or until it is
// cleared or the machine is reset.
ParamStatus StateMachine::set_trigger(std::string_view name) {
  int i = def_->param_index(name);
  if (i < 0) return ParamStatus::Missing;
  if (def_->params[static_cast<size_t>(i)].type != ParamType::Trigger) return ParamStatus::WrongType;
  values_[static_cast<size_t>(i)] = true;
  return ParamStatus::Ok;
}

ParamStatus StateMachine::reset_trigger(std::string_view name) {
  int i = def_->param_index(name);
  if (i < 0) return ParamStatus::Missing;
  if (def_->params[static_cast<size_t>(i)].type != ParamType::Trigger) return ParamStatus::WrongType;
  values_[static_cast<size_t>(i)] = false;
  return ParamStatus::Ok;
}

// `out` is written only when the result is Ok; the other getters do the same.
ParamStatus StateMachine::get_bool(std::string_view name, bool& out) const {
  int i = def_->param_index(name);
  if (i < 0) return ParamStatus::Missing;
  if (!is_boolish(def_->params[static_cast<size_t>(i)].type)) return ParamStatus::WrongType;
  out = std::get<bool>(values_[static_cast<size_t>(i)]);
  return ParamStatus::Ok;
}

ParamStatus StateMachine::get_integer(std::string_view name, int32_t& out) const {
  int i = def_->param_index(name);
  if (i < 0) return ParamStatus::Missing;
  if (def_->params[static_cast<size_t>(i)].type != ParamType::Int) return ParamStatus::WrongType;
  out = std::get<int32_t>(values_[static_cast<size_t>(i)]);
  return ParamStatus::Ok;
}

ParamStatus StateMachine::get_float(std::string_view name, float& out) const {
  int i = def_->param_index(name);
  if (i < 0) return ParamStatus::Missing;
  if (def_->params[static_cast<size_t>(i)].type != ParamType::Float) return ParamStatus::WrongType;
  out = std::get<float>(values_[static_cast<size_t>(i)]);
  return ParamStatus::Ok;
}

// The pointer leads into values_, which reset() empties and refills, so it must not be kept across
// a reset.
const ParamValue* StateMachine::value(std::string_view name) const {
  const int i = def_->param_index(name);
  return i < 0 ? nullptr : &values_[static_cast<size_t>(i)];
}

// Skips conditions and leaves triggers set. Playing the current state restarts it.
bool StateMachine::play(std::string_view state, float normalized_time) {
  int i = def_->state_index(state);
  if (i < 0) return false;
  enter(i, normalized_time);
  return true;
}

// A NaN or infinite time becomes 0 and a negative one is raised to 0. A looping state keeps whole
// passes: 2.25 with duration 2 gives 4.5 seconds. Other states are capped at 1.
void StateMachine::enter(int state, float normalized_time) {
  state_ = state;
  const StateDef& s = this->state();
  float n = std::isfinite(normalized_time) ? std::max(0.0f, normalized_time) : 0.0f;
  if (!s.loop) n = std::min(n, 1.0f);
  time_ = n * s.duration;
  fresh_ = true;
}

float StateMachine::normalized_time() const {
  const StateDef& s = state();
  float n = time_ / s.duration;
  return s.loop ? n : std::min(n, 1.0f);
}

// The bool tests return before the numeric part. parse_condition pairs each op with a matching
// parameter type, so std::get finds the type it asks for.
bool StateMachine::condition_holds(const Condition& c) const {
  const ParamValue& v = values_[static_cast<size_t>(c.param)];
  switch (c.op) {
    case CondOp::IsTrue:
    case CondOp::Triggered: return std::get<bool>(v);
    case CondOp::IsFalse: return !std::get<bool>(v);
    default: break;
  }
  float x = std::holds_alternative<int32_t>(v) ? static_cast<float>(std::get<int32_t>(v)) : std::get<float>(v);
  switch (c.op) {
    case CondOp::Greater: return x > c.threshold;
    case CondOp::Less: return x < c.threshold;
    case CondOp::Equals: return x == c.threshold;
    case CondOp::NotEquals: return x != c.threshold;
    default: return false;
  }
}

bool StateMachine::transition_ready(const TransitionDef& t) const {
  if (t.has_exit_time && normalized_time() < t.exit_time) return false;
  for (const auto& c : t.conditions)
    if (!condition_holds(c)) return false;
  return true;
}

void StateMachine::advance(float dt, const EventSink& on_event) {
  // Written as !(dt >= 0) so that NaN is caught along with negative values. A zero step can still
  // take a transition.
  if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;

  // Transitions from any state come first; they never restart the state they lead to.
  const TransitionDef* taken = nullptr;
  // Pass 0 tries the any-state transitions, pass 1 those leaving the current state. Within a pass
  // the first ready one in file order wins.
  for (int pass = 0; pass < 2 && !taken; ++pass) {
    for (const auto& t : def_->transitions) {
      bool from_any = t.from == TransitionDef::kAnyState;
      if (pass == 0 ? (!from_any || t.to == state_) : t.from != state_) continue;
      if (transition_ready(t)) {
        taken = &t;
        break;
      }
    }
  }
  if (taken) {
    // Only the triggers tested by the taken transition are consumed; others stay set for later
    // frames.
    for (const auto& c : taken->conditions)
      if (c.op == CondOp::Triggered) values_[static_cast<size_t>(c.param)] = false;
    enter(taken->to, 0);
  }

  const StateDef& s = state();
  // Read after the transition, so the whole of dt is spent in the new state. With duration 2,
  // speed 1 and 1.9 seconds elapsed, a dt of 0.2 goes from 0.95 to 1.05.
  float from = time_ / s.duration;
  time_ += dt * s.speed;
  if (!s.loop) time_ = std::min(time_, s.duration);
  float to = time_ / s.duration;
  if (on_event && !s.events.empty()) fire_events(from, to, fresh_, on_event);
  fresh_ = false;
}

void StateMachine::fire_events(float from, float to, bool include_start, const EventSink& sink) const {
  const StateDef& s = state();
  // An event at e fires for each pass k with from < k + e <= to. A huge frame would pass
  // many loops at once; one call per event is enough then.
  double first_pass = std::floor(from);
  double last_pass = std::floor(to);
  // Going from 0.5 to 5.2 leaves k = 4 and 5. As 4 + e is at most 5, every event still comes up.
  if (last_pass - first_pass > 1) first_pass = last_pass - 1;
  for (double k = first_pass; k <= last_pass; k += 1) {
    for (const auto& e : s.events) {
      double at = k + e.time;
      // The start is normally excluded because the previous frame already covered it. Right after
      // entry nothing has, so an event exactly at the entry time is let in.
      bool passed = (at > from || (include_start && at == from)) && at <= to;
      // A finished non-looping state has `to` at 1, so k reaches 1 and an event at time 0 would
      // fire a second time at 1 + 0.
      if (!s.loop && k > 0) passed = false;
      if (passed) sink(e);
    }
  }
}

}  // namespace zr::anim
