// A frame that takes far longer than a frame should logs how long each part of it took, so
// a stall in the field says where it was (a scene's load slice, physics, the routines).
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace zr::test {
namespace {

// Takes `stall` of wall time in its update when told to.
struct Staller : Component {
  ZR_COMPONENT(Staller);
  static void describe(ClassBuilder<Staller>&) {}
  double stall = 0;
  void update() override {
    if (stall > 0) std::this_thread::sleep_for(std::chrono::duration<double>(stall));
  }
};

TEST(SlowFrames, AFramePastTheLimitLogsItsPartsAndANormalOneLogsNothing) {
  Registry::global().add<Staller>();
  std::vector<std::string> lines;
  set_log_sink([&](std::string_view l) { lines.emplace_back(l); });
  Engine engine;
  engine.set_slow_frame_seconds(0.05);
  Staller* s = engine.create_object("S")->add<Staller>();
  engine.frame_seconds(1.0 / 60);
  for (const auto& l : lines) EXPECT_EQ(l.find("slow frame"), std::string::npos) << l;
  lines.clear();
  s->stall = 0.08;
  engine.frame_seconds(1.0 / 60);
  set_log_sink(nullptr);
  ASSERT_EQ(lines.size(), 1u);
  const std::string& l = lines[0];
  EXPECT_EQ(l.rfind("slow frame 2: ", 0), 0u) << l;
  for (const char* part : {"starts", "fixed updates", "physics", "systems", "routines", "late updates",
                           "destroys and scene load"})
    EXPECT_NE(l.find(part), std::string::npos) << part << " in " << l;
  // The update took the time, and says so.
  const size_t at = l.find(", updates ");
  ASSERT_NE(at, std::string::npos) << l;
  EXPECT_GE(std::stod(l.substr(at + 10)), 0.07) << l;
}

}  // namespace
}  // namespace zr::test
