/*
 * Delivers configured calls: each target handle is resolved, then the object or its matching
 * component receives the operation and stored argument.
 */
#include "platform/core/events.h"

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

namespace zr {

bool call_operation(Object& target, const ClassInfo& cls, const OpInfo& op, const Arg& arg) {
  if (cls.is_object) {
    // An object class needs no component lookup.
    op.call(&target, arg);
    return true;
  }
  Component* c = target.get_component(cls);
  if (!c) return false;
  op.call(static_cast<Component*>(c), arg);
  return true;
}

void EventList::fire() const {
  // A call may change the list's owner; iterate over a copy.
  const auto calls = calls_;
  // Each handle is resolved just before its call, so a target destroyed by an earlier call reads
  // as null here.
  for (const auto& call : calls) {
    Object* target = call.target.get();
    if (!target || !call.cls || !call.op) continue;
    if (!call_operation(*target, *call.cls, *call.op, call.arg))
      log_line("event target " + target->name() + " has no " + call.cls->name);
  }
}

}  // namespace zr
