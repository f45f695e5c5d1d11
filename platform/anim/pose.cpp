#include "platform/anim/pose.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zr::anim {

namespace {

constexpr float kTau = 6.2831853f;

// Conventions: the model faces +Z with +Y up and +X to its right. Limbs hang along -Y
// from their pivots, so a negative turn about X swings a limb forwards.
void put(PoseFrame& out, const char* part, glm::vec3 euler, glm::vec3 translate = glm::vec3(0)) {
  out.push_back({part, translate, euler});
}

float wave01(float n) { return std::sin(n * kTau); }
float ease(float n) {
  n = std::clamp(n, 0.0f, 1.0f);
  return n * n * (3 - 2 * n);
}

void idle(const PoseInput& in, PoseFrame& out) {
  float b = wave01(in.normalized);  // one slow breath per pass
  put(out, "Body", {0, 0, 0}, {0, 0.01f * b, 0});
  put(out, "LeftArm", {0, 0, -3 - 1.5f * b});
  put(out, "RightArm", {0, 0, 3 + 1.5f * b});
  put(out, "Head", {1.5f * b, 0, 0});
}

void walk(const PoseInput& in, PoseFrame& out) {
  float s = wave01(in.normalized);  // one stride (left and right step) per pass
  put(out, "LeftLeg", {-30 * s, 0, 0});
  put(out, "RightLeg", {30 * s, 0, 0});
  put(out, "LeftArm", {25 * s, 0, -4});
  put(out, "RightArm", {-25 * s, 0, 4});
  put(out, "Body", {3, 0, 0}, {0, 0.03f * std::abs(std::cos(in.normalized * kTau)), 0});
  put(out, "Head", {-2, 0, 0});
}

void wave(const PoseInput& in, PoseFrame& out) {
  float s = wave01(in.normalized);
  put(out, "RightArm", {0, 0, 150 + 20 * s});  // raised beside the head, swinging
  put(out, "LeftArm", {0, 0, -3});
  put(out, "Head", {-4, 8, 0});
}

void sit(const PoseInput& in, PoseFrame& out) {
  float b = wave01(in.normalized);
  put(out, "Body", {0, 0, 0}, {0, -0.35f, 0.05f});
  put(out, "LeftLeg", {-90, 0, 0});
  put(out, "RightLeg", {-90, 0, 0});
  put(out, "LeftArm", {-35, 0, -5});
  put(out, "RightArm", {-35, 0, 5});
  put(out, "Head", {1.5f * b, 0, 0});
}

void talk(const PoseInput& in, PoseFrame& out) {
  float s = wave01(in.normalized * 2);  // two nods per pass
  put(out, "Head", {8 * s, 0, 0});
  put(out, "RightArm", {-20 - 10 * s, 0, 8});
  put(out, "LeftArm", {0, 0, -3});
}

void sit_talk(const PoseInput& in, PoseFrame& out) {
  sit(in, out);
  float s = wave01(in.normalized * 2);
  for (auto& p : out)
    if (p.part == "Head") p.euler.x = 8 * s;
}

// Phone: the right hand comes up to the ear and stays there while talking.
void phone_ring(const PoseInput& in, PoseFrame& out) {
  float s = wave01(in.normalized * 4);
  put(out, "RightArm", {-30, 0, 10 + 3 * s});  // reaching for the pocket, phone buzzing
  put(out, "Head", {12, 0, 0});                // looking down at it
}

void phone_talk(const PoseInput& in, PoseFrame& out) {
  float s = wave01(in.normalized * 2);
  put(out, "RightArm", {-40, 0, 140});
  put(out, "Head", {6 * s, -10, 0});
}

void phone_away(const PoseInput& in, PoseFrame& out) {
  float k = 1 - ease(in.normalized);  // lowers the hand over one pass
  put(out, "RightArm", {-40 * k, 0, 140 * k + 3 * (1 - k)});
  put(out, "Head", {0, -10 * k, 0});
}

// Boarding through a door: a sideways step into the seat, ending seated. The left door
// means stepping towards +X.
void enter_side(const PoseInput& in, PoseFrame& out, float side) {
  float n = ease(in.normalized);
  float lift = std::sin(std::clamp(in.normalized, 0.0f, 1.0f) * 3.14159265f);
  put(out, "Body", {0, 0, 0}, {side * 0.5f * n, -0.35f * n + 0.05f * lift, 0.05f * n});
  put(out, side > 0 ? "RightLeg" : "LeftLeg", {-90 * n, 0, side * 20 * lift});
  put(out, side > 0 ? "LeftLeg" : "RightLeg", {-90 * n, 0, 0});
  put(out, "LeftArm", {-35 * n, 0, -5 - 25 * lift});
  put(out, "RightArm", {-35 * n, 0, 5 + 25 * lift});
}
void enter_left(const PoseInput& in, PoseFrame& out) { enter_side(in, out, 1); }
void enter_right(const PoseInput& in, PoseFrame& out) { enter_side(in, out, -1); }

// Vehicles: the body dips on stopping and sits back a little when pulling away.
void vehicle_stop(const PoseInput& in, PoseFrame& out) {
  float n = std::clamp(in.normalized, 0.0f, 1.0f);
  float dip = 3.0f * std::exp(-4 * n) * std::cos(n * 9) + 1.0f * ease(n);
  put(out, "Body", {dip, 0, 0});
}

void vehicle_go(const PoseInput& in, PoseFrame& out) {
  put(out, "Body", {-1.5f + 0.3f * wave01(in.normalized), 0, 0}, {0, 0.01f * wave01(in.normalized * 2), 0});
}

void ramp_raise(const PoseInput& in, PoseFrame& out) { put(out, "Ramp", {-25 * ease(in.normalized), 0, 0}); }
void ramp_lower(const PoseInput& in, PoseFrame& out) { put(out, "Ramp", {-25 * (1 - ease(in.normalized)), 0, 0}); }

// The stunt model's flip: one full roll forward per pass.
void flip(const PoseInput& in, PoseFrame& out) {
  put(out, ".", {360 * ease(in.normalized), 0, 0}, {0, 1.5f * std::sin(std::clamp(in.normalized, 0.0f, 1.0f) * 3.14159265f), 0});
}

// Driving controls slide down out of the way while the vehicle is held.
void controls_hidden(const PoseInput& in, PoseFrame& out) { put(out, ".", {0, 0, 0}, {0, -2.0f * ease(in.normalized), 0}); }
void controls_shown(const PoseInput& in, PoseFrame& out) { put(out, ".", {0, 0, 0}, {0, -2.0f * (1 - ease(in.normalized)), 0}); }

// Camera moves as keyframes over one pass, linearly between keys.
struct Key {
  float n;
  glm::vec3 translate;
  glm::vec3 euler;
};
void keyed(std::span<const Key> keys, float n, PoseFrame& out) {
  n = std::clamp(n, 0.0f, 1.0f);
  size_t i = 1;
  while (i + 1 < keys.size() && keys[i].n < n) ++i;
  const Key& a = keys[i - 1];
  const Key& b = keys[i];
  float t = b.n > a.n ? std::clamp((n - a.n) / (b.n - a.n), 0.0f, 1.0f) : 1.0f;
  t = ease(t);
  out.push_back({".", glm::mix(a.translate, b.translate, t), glm::mix(a.euler, b.euler, t)});
}
void camera_push_in(const PoseInput& in, PoseFrame& out) {
  static const Key k[] = {{0, {0, 0, 0}, {0, 0, 0}}, {1, {0, -0.3f, 1.5f}, {4, 0, 0}}};
  keyed(k, in.normalized, out);
}
void camera_pan(const PoseInput& in, PoseFrame& out) {
  static const Key k[] = {{0, {0, 0, 0}, {0, -20, 0}}, {0.5f, {0, 0, 0}, {0, 0, 0}}, {1, {0, 0, 0}, {0, 20, 0}}};
  keyed(k, in.normalized, out);
}
void camera_crane(const PoseInput& in, PoseFrame& out) {
  static const Key k[] = {{0, {0, 0, 0}, {0, 0, 0}}, {0.6f, {0, 1.2f, -0.5f}, {12, 0, 0}}, {1, {0, 1.5f, -0.8f}, {15, 0, 0}}};
  keyed(k, in.normalized, out);
}
void camera_shake(const PoseInput& in, PoseFrame& out) {
  float s = in.seconds;
  out.push_back({".", {0.02f * std::sin(s * 37), 0.02f * std::sin(s * 29 + 1), 0}, {0.3f * std::sin(s * 23), 0, 0}});
}

struct Entry {
  std::string_view name;
  PoseFn fn;
};
constexpr Entry kPoses[] = {
    {"idle", idle},
    {"walk", walk},
    {"wave", wave},
    {"sit", sit},
    {"talk", talk},
    {"sit_talk", sit_talk},
    {"phone_ring", phone_ring},
    {"phone_talk", phone_talk},
    {"phone_away", phone_away},
    {"enter_left", enter_left},
    {"enter_right", enter_right},
    {"vehicle_stop", vehicle_stop},
    {"vehicle_go", vehicle_go},
    {"ramp_raise", ramp_raise},
    {"ramp_lower", ramp_lower},
    {"flip", flip},
    {"controls_hidden", controls_hidden},
    {"controls_shown", controls_shown},
    {"camera_push_in", camera_push_in},
    {"camera_pan", camera_pan},
    {"camera_crane", camera_crane},
    {"camera_shake", camera_shake},
};

PoseFn find(std::string_view name) {
  for (const auto& e : kPoses)
    if (e.name == name) return e.fn;
  return nullptr;
}

}  // namespace

std::string mirrored_part(std::string_view part) {
  if (part.starts_with("Left")) return "Right" + std::string(part.substr(4));
  if (part.starts_with("Right")) return "Left" + std::string(part.substr(5));
  return std::string(part);
}

bool evaluate_pose(std::string_view pose, const PoseInput& in, PoseFrame& out) {
  out.clear();
  PoseFn fn = find(pose);
  if (!fn) return false;
  fn(in, out);
  if (in.mirror) {
    // Reflect through the model's YZ plane: sideways moves and turns about Y and Z flip.
    for (auto& p : out) {
      p.part = mirrored_part(p.part);
      p.translate.x = -p.translate.x;
      p.euler.y = -p.euler.y;
      p.euler.z = -p.euler.z;
    }
  }
  return true;
}

bool has_pose(std::string_view pose) { return find(pose) != nullptr; }

std::vector<std::string_view> pose_names() {
  std::vector<std::string_view> out;
  for (const auto& e : kPoses) out.push_back(e.name);
  return out;
}

}  // namespace zr::anim
