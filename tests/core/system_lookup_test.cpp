// Finding an engine system by type: the first added that is of the type (a base type finds
// a derived system), remembered per type and asked afresh after every add; per-frame calls
// that a class makes depend on a system start and stop with it.
#include <gtest/gtest.h>

#include "platform/core/engine.h"

namespace zr::test {
namespace {

struct Steps : EngineSystem {};
struct CountedSteps : Steps {};
struct Sound : EngineSystem {};

TEST(SystemLookup, FindsTheFirstOfTheTypeAndSeesLaterAdds) {
  Engine engine;
  EXPECT_EQ(engine.system<Steps>(), nullptr);  // remembered as none...
  auto* counted = engine.add_system(std::make_unique<CountedSteps>());
  EXPECT_EQ(engine.system<Steps>(), counted);  // ...until a system is added
  EXPECT_EQ(engine.system<CountedSteps>(), counted);
  EXPECT_EQ(engine.system<Sound>(), nullptr);
  auto* plain = engine.add_system(std::make_unique<Steps>());
  auto* sound = engine.add_system(std::make_unique<Sound>());
  EXPECT_EQ(engine.system<Steps>(), counted);  // the first added wins
  EXPECT_EQ(engine.system<Sound>(), sound);
  EXPECT_NE(plain, nullptr);
  // Two engines keep their own answers.
  Engine other;
  EXPECT_EQ(other.system<Sound>(), nullptr);
  EXPECT_EQ(engine.system<Sound>(), sound);
}


struct Viewer : EngineSystem {};

// Counts its per-frame calls, which only matter while a Viewer is installed.
struct Shown : Component {
  ZR_COMPONENT(Shown);
  static void describe(ClassBuilder<Shown>& c) {
    c.update_only_if([](const Engine& e) { return e.system<Viewer>() != nullptr; });
  }
  void update() override { ++updates; }
  int updates = 0;
};

TEST(SystemLookup, ConditionalUpdatesRunOnlyOnceTheirSystemIsThere) {
  Engine engine;
  auto* early = engine.create_object("Early")->add<Shown>();
  auto* off = engine.create_object("Off")->add<Shown>();
  off->set_enabled(false);
  for (int i = 0; i < 3; ++i) engine.frame_seconds(0.02);
  EXPECT_EQ(early->updates, 0) << "no viewer: no calls";
  engine.add_system(std::make_unique<Sound>());
  engine.frame_seconds(0.02);
  EXPECT_EQ(early->updates, 0) << "another system changes nothing";

  engine.add_system(std::make_unique<Viewer>());
  auto* late = engine.create_object("Late")->add<Shown>();
  engine.frame_seconds(0.02);
  EXPECT_EQ(early->updates, 1) << "made before the viewer came";
  EXPECT_EQ(late->updates, 1) << "made after";
  EXPECT_EQ(off->updates, 0) << "a disabled component stays quiet";
  off->set_enabled(true);
  early->set_enabled(false);
  engine.frame_seconds(0.02);
  EXPECT_EQ(off->updates, 1);
  EXPECT_EQ(early->updates, 1);
  engine.add_system(std::make_unique<Steps>());  // asked again: still wanted, still once a frame
  engine.frame_seconds(0.02);
  EXPECT_EQ(late->updates, 3);
  EXPECT_EQ(early->updates, 1) << "a later add does not wake a disabled component";
}

}  // namespace
}  // namespace zr::test
