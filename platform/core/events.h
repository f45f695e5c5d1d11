#pragma once
// Scene-configured event lists: ordered calls of (target object, operation, fixed argument)
// bound by name when the scene loads and fired in order.
#include <string>
#include <vector>

#include "platform/core/arg.h"
#include "platform/core/handle.h"

namespace zr {

class Object;
struct ClassInfo;
struct OpInfo;

struct EventCall {
  Handle<Object> target;
  const ClassInfo* cls = nullptr;  // the component class on the target ("GameObject" for the object)
  const OpInfo* op = nullptr;
  Arg arg;
};

class EventList {
 public:
  void add(EventCall call) { calls_.push_back(std::move(call)); }
  // Calls every operation in order. A target destroyed meanwhile, or without a component of
  // the class, is skipped (and logged), as a missing listener would be.
  void fire() const;
  const std::vector<EventCall>& calls() const { return calls_; }
  std::vector<EventCall>& calls() { return calls_; }
  bool empty() const { return calls_.empty(); }

 private:
  std::vector<EventCall> calls_;
};

// Calls op on the target with arg: the shared path of event lists, delayed calls and the console.
// Returns false when the target has no component of the class.
bool call_operation(Object& target, const ClassInfo& cls, const OpInfo& op, const Arg& arg);

}  // namespace zr
