#pragma once
// A component that writes every lifecycle call it gets into a shared journal.
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace zr::test {

inline std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

class Recorder : public Component {
 public:
  ZR_COMPONENT(Recorder);
  static inline std::string next_label = "r";  // label of the next one made, so awake logs it
  static inline bool record_fixed = false;     // per-step calls depend on frame timing; opt in
  std::string label = next_label;
  int32_t count = 0;
  Handle<Object> target;
  Handle<Recorder> buddy;
  static void describe(ClassBuilder<Recorder>& c) {
    c.field("label", &Recorder::label).field("count", &Recorder::count).field("target", &Recorder::target);
    c.field("buddy", &Recorder::buddy);
    c.op("Bump", &Recorder::Bump).op("Add", &Recorder::Add);
  }
  void Bump() { ++count; journal().push_back(label + ".Bump"); }
  void Add(int32_t n) { count += n; }
  void awake() override { journal().push_back(label + ".awake"); }
  void on_enable() override { journal().push_back(label + ".enable"); }
  void start() override { journal().push_back(label + ".start"); }
  void update() override { journal().push_back(label + ".update"); }
  void late_update() override { journal().push_back(label + ".late"); }
  void fixed_update() override {
    if (record_fixed) journal().push_back(label + ".fixed");
  }
  void on_disable() override { journal().push_back(label + ".disable"); }
  void on_destroy() override { journal().push_back(label + ".destroy"); }
};

inline Recorder* add_recorder(Object* o, const std::string& label) {
  Recorder::next_label = label;
  auto* r = o->add<Recorder>();
  Recorder::next_label = "r";
  return r;
}

}  // namespace zr::test
