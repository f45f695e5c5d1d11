// Finding an engine system by type: the first added that is of the type (a base type finds
// a derived system), remembered per type and asked afresh after every add.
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

}  // namespace
}  // namespace zr::test
