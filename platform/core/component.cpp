/*
 * Passes a component's requests for routines, delayed calls, enabling and destruction on to the
 * engine, which it reaches through the owning object. Operation names are first resolved through
 * the class info, so the engine receives an OpInfo rather than a string.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace zr {

Component::~Component() = default;

void Component::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The flag is already stored, so activate_component will see it whenever it next runs for this
  // component.
  if (!object_ || destroying_ || !object_->active()) return;
  // Disabling a component alone leaves its routines running, as the object is still active.
  if (enabled)
    engine().activate_component(*this);
  else
    engine().deactivate_component(*this, false);
}

RoutineId Component::start_routine(Routine routine) { return engine().start_routine(*this, std::move(routine)); }

void Component::stop_routine(RoutineId id) {
  if (id) engine().stop_routine(id.value);
}

void Component::stop_all_routines() {
  // Loops over a copy, so stopping a routine may change routines_ meanwhile.
  for (auto id : std::vector<uint64_t>(routines_)) engine().stop_routine(id);
}

namespace {
const OpInfo* find_op(const Component& c, std::string_view name) {
  const OpInfo* op = c.class_info().op(name);
  if (!op) log_line("no operation '" + std::string(name) + "' on " + c.class_info().name + " of " + c.object().name());
  return op;
}
}  // namespace

void Component::invoke(std::string_view op, float delay_seconds) {
  if (auto* info = find_op(*this, op)) engine().schedule_invoke(*this, *info, delay_seconds, 0);
}

void Component::invoke_repeating(std::string_view op, float delay_seconds, float repeat_seconds) {
  if (auto* info = find_op(*this, op)) engine().schedule_invoke(*this, *info, delay_seconds, repeat_seconds);
}

void Component::cancel_invoke() { engine().cancel_invokes(*this, nullptr); }

void Component::cancel_invoke(std::string_view op) {
  // Looks the name up directly instead of through find_op, so an unknown one is ignored without a
  // log line.
  if (auto* info = class_info().op(op)) engine().cancel_invokes(*this, info);
}

bool Component::is_invoking(std::string_view op) const {
  auto* info = class_info().op(op);
  return info && engine().has_invoke(*this, *info);
}

void Component::destroy() { engine().destroy(this); }

}  // namespace zr
