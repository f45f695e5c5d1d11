#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/particle_effect.h"
#include "platform/render/render_system.h"
#include "tests/render/gl_fixture.h"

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

// Weather falls all round the viewer, but a drop or flake at the lens would cover the
// screen: those within a metre of the camera are left out of the draw. Bursts are not
// weather and draw however close they are.
using ParticlesSeen = test::RenderSystemTest;

TEST_F(ParticlesSeen, WeatherNeverDrawsWithinAMetreOfTheCamera) {
  Object* cam = engine->create_object("Cam");
  cam->set_position({3, 2, 1});
  cam->add<Camera>();
  auto* fx = engine->create_object("Snow")->add<ParticleEffect>();
  fx->preset = "snow";
  fx->area = Vec3(2.5f, 2.5f, 2.5f);  // a tight box: many flakes start at the lens
  for (int i = 0; i < 100; ++i) engine->frame_seconds(1.0 / 60);
  ASSERT_GT(fx->alive(), 50u);
  std::vector<ParticleSprite> sprites;
  fx->append_sprites(sprites);
  EXPECT_LT(sprites.size(), fx->alive()) << "the flakes at the lens are left out";
  EXPECT_FALSE(sprites.empty());
  for (const auto& s : sprites) EXPECT_GE(glm::length(s.position - cam->position()), ParticleEffect::kClearOfViewer);

  Object* burst = engine->create_object("Burst");
  burst->set_position(cam->position());
  auto* sparks = burst->add<ParticleEffect>();
  sparks->preset = "burst";
  engine->frame_seconds(1.0 / 60);
  ASSERT_GT(sparks->alive(), 0u);
  sprites.clear();
  sparks->append_sprites(sprites);
  EXPECT_EQ(sprites.size(), sparks->alive());
}

}  // namespace
}  // namespace zr
