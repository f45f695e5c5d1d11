/*
 * Binds a controller's state machine to an object: parameters and play requests go into the
 * machine, and late_update() advances it, runs the events it raises as operations on the object,
 * then poses the parts from the resulting state. Access goes through machine(), which loads the
 * controller on demand and returns null when there is none, so calls on an idle animator do
 * nothing or return defaults.
 */
#include "platform/anim/animator.h"

#include <cmath>

#include "platform/anim/controller_library.h"
#include "platform/core/engine.h"
#include "platform/core/events.h"
#include "platform/core/log.h"

namespace zr {

void Animator::describe(ClassBuilder<Animator>& c) {
  c.field("controller", &Animator::controller).field("speed", &Animator::speed).field("apply_pose", &Animator::apply_pose);
  // Play goes through play_op, which passes no time, so calling it for the state already running
  // leaves that state undisturbed.
  c.op("Play", &Animator::play_op).op("SetTrigger", &Animator::set_trigger_op).op("ResetTrigger", &Animator::reset_trigger_op);
}

anim::StateMachine* Animator::machine() const {
  // The old machine stays in place while the name is empty; setting the same name again resumes it
  // where it stood.
  if (controller.empty()) return nullptr;
  if (controller == loaded_name_) return machine_.get();
  // First use, or the field was changed: (re)load.
  loaded_name_ = controller;
  // The name is recorded before the attempt, so a failed load leaves a null machine for that name
  // and is not retried or logged on every call.
  machine_.reset();
  load_error_.clear();
  try {
    machine_ = std::make_unique<anim::StateMachine>(anim::load_controller_asset(controller));
  } catch (const anim::ControllerError& e) {
    load_error_ = e.what();
    log_line("Animator on " + object().path() + ": " + load_error_);
  }
  return machine_.get();
}

bool Animator::loaded() const { return machine() != nullptr; }

void Animator::report(anim::ParamStatus s, std::string_view name, const char* wanted) const {
  if (s == anim::ParamStatus::Ok) return;
  std::string where = "Animator on " + object().path() + " (" + controller + "): ";
  if (s == anim::ParamStatus::Missing) log_line(where + "no parameter \"" + std::string(name) + "\"");
  else log_line(where + "parameter \"" + std::string(name) + "\" is not " + wanted);
}

void Animator::set_bool(std::string_view name, bool value) {
  if (auto* m = machine()) report(m->set_bool(name, value), name, "a bool");
}
void Animator::set_integer(std::string_view name, int32_t value) {
  if (auto* m = machine()) report(m->set_integer(name, value), name, "an int");
}
void Animator::set_float(std::string_view name, float value) {
  if (auto* m = machine()) report(m->set_float(name, value), name, "a float");
}
void Animator::set_trigger(std::string_view name) {
  if (auto* m = machine()) report(m->set_trigger(name), name, "a trigger");
}
void Animator::reset_trigger(std::string_view name) {
  if (auto* m = machine()) report(m->reset_trigger(name), name, "a trigger");
}

bool Animator::get_bool(std::string_view name) const {
  bool v = false;
  if (auto* m = machine()) report(m->get_bool(name, v), name, "a bool");
  return v;
}
int32_t Animator::get_integer(std::string_view name) const {
  int32_t v = 0;
  if (auto* m = machine()) report(m->get_integer(name, v), name, "an int");
  return v;
}
float Animator::get_float(std::string_view name) const {
  float v = 0;
  if (auto* m = machine()) report(m->get_float(name, v), name, "a float");
  return v;
}
bool Animator::has_parameter(std::string_view name) const {
  auto* m = machine();
  return m && m->has_parameter(name);
}

std::optional<anim::ParamValue> Animator::parameter(std::string_view name) const {
  auto* m = machine();
  const anim::ParamValue* v = m ? m->value(name) : nullptr;
  if (!v) return std::nullopt;
  return *v;
}

void Animator::play(std::string_view state, float normalized_time) {
  auto* m = machine();
  if (!m) return;
  // kKeepTime is minus infinity, so no real position collides with it: play("Walk") during Walk
  // returns here, while play("Walk", 0) goes on to jump to the start.
  if (normalized_time == kKeepTime) {
    if (m->state_name() == state) return;
    normalized_time = 0;
  }
  if (!m->play(state, normalized_time))
    log_line("Animator on " + object().path() + " (" + controller + "): no state \"" + std::string(state) + "\"");
}

std::string Animator::current_state() const {
  auto* m = machine();
  return m ? m->state_name() : std::string();
}
float Animator::normalized_time() const {
  auto* m = machine();
  return m ? m->normalized_time() : 0.0f;
}
float Animator::state_time() const {
  auto* m = machine();
  return m ? m->state_time() : 0.0f;
}

// Components are searched in order and the first one that has the operation wins. The object's own
// operations are tried only after them, so a component can shadow one unless the event names the
// object class.
void Animator::fire(const anim::StateEvent& e) {
  Arg arg;
  std::visit(
      [&](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (!std::is_same_v<V, std::monostate>) arg = v;
      },
      e.arg);
  // Find the receiver first: the call may add or remove components.
  const ClassInfo* cls = nullptr;
  const OpInfo* op = nullptr;
  for (const auto& c : object().components()) {
    const ClassInfo& ci = c->class_info();
    if (!e.component.empty() && ci.name != e.component) continue;
    if (const OpInfo* o = ci.op(e.op)) {
      cls = &ci;
      op = o;
      break;
    }
  }
  if (!op && (e.component.empty() || e.component == Registry::global().object_class().name)) {
    cls = &Registry::global().object_class();
    op = cls->op(e.op);
  }
  if (!op) {
    log_line("Animator on " + object().path() + " (" + controller + "): state \"" + current_state() +
             "\" event calls " + (e.component.empty() ? "" : e.component + ".") + e.op + ", which nothing on the object has");
    return;
  }
  // An integer argument is widened for an operation that takes a float, so 2 is passed as 2.0;
  // other mismatches are passed on unchanged.
  if (op->arg == ArgKind::Float && std::holds_alternative<int32_t>(arg)) arg = static_cast<float>(std::get<int32_t>(arg));
  call_operation(object(), *cls, *op, arg);
}

void Animator::evaluate(float dt) {
  auto* m = machine();
  if (!m) return;
  // A zero, negative or non-finite speed advances by 0, so playback stands still rather than
  // running backwards; a dt of 0.02 at speed 1.5 advances 0.03.
  m->advance(dt * (std::isfinite(speed) && speed > 0 ? speed : 0.0f), [this](const anim::StateEvent& e) { fire(e); });
  if (!apply_pose || !machine_) return;  // an event may have swapped the controller
  // From here on machine_ is read rather than m, which dangles if an event changed the controller
  // and triggered a reload.
  const anim::StateDef& s = machine_->state();
  anim::PoseInput in;
  in.seconds = machine_->state_time();
  float n = machine_->normalized_time();
  // A looping state at 2.25 passes is posed at 0.25; a state that does not loop keeps its value as
  // it is.
  in.normalized = s.loop ? n - std::floor(n) : n;
  if (!s.mirror.empty()) machine_->get_bool(s.mirror, in.mirror);
  pose_.apply(object(), s.pose, in);
}

void Animator::late_update() { evaluate(engine().delta_time()); }

void Animator::on_enable() {
  if (auto* m = machine()) m->reset();
}

void register_anim_components() { Registry::global().add<Animator>(); }

}  // namespace zr
