#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/render/particle_effect.h"

namespace zr {
namespace {

// Without a renderer nothing can look at particles: weather and bursts make none and cost
// nothing (the drawn case is in scene_render_test).
TEST(Particles, NoneWithoutARenderer) {
  Engine engine;
  struct Case {
    const char* preset;
    bool play_on_start;
  };
  const Case cases[] = {{"rain", true}, {"snow", true}, {"burst", true}, {"burst", false}};
  std::vector<ParticleEffect*> effects;
  for (const Case& c : cases) {
    auto* fx = engine.create_object(c.preset)->add<ParticleEffect>();
    fx->preset = c.preset;
    fx->play_on_start = c.play_on_start;
    effects.push_back(fx);
  }
  for (int i = 0; i < 30; ++i) engine.frame_seconds(1.0 / 60);
  effects[3]->Play();
  engine.frame_seconds(1.0 / 60);
  for (size_t i = 0; i < effects.size(); ++i) {
    SCOPED_TRACE(cases[i].preset);
    EXPECT_EQ(effects[i]->alive(), 0u);
  }
  EXPECT_TRUE(effects[0]->playing());  // the weather is still on, for when a view comes
  EXPECT_FALSE(effects[3]->playing());
}

}  // namespace
}  // namespace zr
