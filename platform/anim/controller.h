#pragma once
// Animator controllers as data: parameters with defaults, states that name a pose, and
// transitions on parameter conditions. Loaded from JSON files under assets/animators/.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace zr::anim {

enum class ParamType { Bool, Int, Float, Trigger };
const char* param_type_name(ParamType t);

// A trigger is a bool that a transition consumes when it fires.
using ParamValue = std::variant<bool, int32_t, float>;

struct ParamDef {
  std::string name;
  ParamType type = ParamType::Bool;
  ParamValue initial = false;
};

// Calls an operation by name on the animator's object when the state's normalised time
// passes `time`. `component` narrows it to one class; empty means the first component of
// the object that has the operation.
struct StateEvent {
  float time = 0;  // normalised, 0..1
  std::string op;
  std::string component;
  std::variant<std::monostate, int32_t, float, bool, std::string> arg;
};

struct StateDef {
  std::string name;
  std::string pose;         // key into the pose table; unknown names pose nothing
  float duration = 1.0f;    // seconds of one pass at speed 1
  float speed = 1.0f;
  bool loop = true;
  std::string mirror;       // optional bool parameter that mirrors the pose left/right
  std::vector<StateEvent> events;
};

enum class CondOp { IsTrue, IsFalse, Greater, Less, Equals, NotEquals, Triggered };
const char* cond_op_name(CondOp op);

struct Condition {
  int param = -1;  // index into ControllerDef::params
  CondOp op = CondOp::IsTrue;
  float threshold = 0;  // compared with int and float parameters
};

struct TransitionDef {
  static constexpr int kAnyState = -1;
  int from = kAnyState;  // state index, or kAnyState
  int to = 0;
  std::vector<Condition> conditions;  // all must hold
  bool has_exit_time = false;
  float exit_time = 1.0f;  // normalised time of the source state that must be reached
};

struct ControllerDef {
  std::string source;  // file name, for messages
  std::vector<ParamDef> params;
  std::vector<StateDef> states;
  std::vector<TransitionDef> transitions;
  int default_state = 0;

  int param_index(std::string_view name) const;
  int state_index(std::string_view name) const;
};

// A controller that cannot be used; the message names the file and what is wrong.
class ControllerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// `source` names the file in error messages.
ControllerDef parse_controller(const nlohmann::json& doc, const std::string& source);
ControllerDef parse_controller_text(std::string_view text, const std::string& source);
ControllerDef load_controller_file(const std::string& path);

}  // namespace zr::anim
