// The scrolling texture, the spinners, the self-destroying effect, the loading ring and
// weather that keeps clear of the camera.
#include <set>

#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_effect.h"
#include "platform/ui/widgets.h"
#include "presentation/LoadingSpinner.h"
#include "presentation/Fans_rotate.h"
#include "presentation/SelfDestroyScript.h"
#include "presentation/rotate.h"
#include "presentation/srcollTexture.h"
#include "tests/presentation/presentation_fixture.h"
#include "tests/render/gl_fixture.h"

namespace zorvo::test {
namespace {

class Effects : public PresentationTest {
 protected:
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame_seconds(kFrame);
  }
};

TEST_F(Effects, ScrollFollowsTheGameClockFromWheneverItStarts) {
  frames(499);  // an object that only appears ten seconds into the game
  zr::Object* o = make("Belt");
  auto* rend = o->add<zr::MeshRenderer>();
  o->add<srcollTexture>();
  frames(1);
  EXPECT_NEAR(engine.time().time, 10.0, 1e-9);
  EXPECT_NEAR(rend->get_texture_offset("_MainTex").x, -5.0f, 1e-4f);
  EXPECT_EQ(rend->get_texture_offset("_MainTex").y, 0.0f);
  engine.set_time_scale(0);
  frames(50);
  EXPECT_NEAR(rend->get_texture_offset("_MainTex").x, -5.0f, 1e-4f) << "frozen with the clock";
}

struct SpinCase {
  const char* name;
  bool fan;
  float degrees_per_second;  // what the test sees turn
  zr::Vec3 axis;
};

// The turn of a spinner over one scaled second, with the game paused for the next.
void expect_spin(zr::Engine& engine, zr::Object* o, float frame, const SpinCase& c) {
  const auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) engine.frame_seconds(frame);
  };
  frames(1);  // start
  const zr::Quat before = o->rotation();
  frames(static_cast<int>(1 / frame + 0.5f));
  const zr::Quat turn = o->rotation() * glm::inverse(before);
  EXPECT_NEAR(glm::degrees(glm::angle(turn)), c.degrees_per_second, 0.1f);
  if (c.degrees_per_second > 0) {
    EXPECT_NEAR(std::abs(glm::dot(glm::axis(turn), c.axis)), 1.0f, 1e-3f);
  }
  engine.set_time_scale(0);
  const zr::Quat paused = o->rotation();
  frames(50);
  EXPECT_NEAR(glm::angle(o->rotation() * glm::inverse(paused)), 0.0f, 1e-5f) << "still while paused";
}

class Spinner : public Effects, public ::testing::WithParamInterface<SpinCase> {};

// Headless: the game's own spinner turns; the fan's blades, which only a renderer would
// show, stand still.
TEST_P(Spinner, TurnsAboutItsOwnAxisByScaledTime) {
  zr::Object* o = make("Spinner");
  o->set_euler_angles(zr::Vec3(0, 0, 0));
  if (GetParam().fan)
    o->add<Fans_rotate>()->Speed = 45;
  else
    o->add<rotate>()->Speed = 45;
  expect_spin(engine, o, kFrame, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Axes, Spinner,
                         ::testing::Values(SpinCase{"rotate_about_z", false, 45, zr::Vec3(0, 0, 1)},
                                           SpinCase{"fan_still_headless", true, 0, zr::Vec3(0, 1, 0)}),
                         [](const auto& info) { return std::string(info.param.name); });

using FanSeen = zr::test::RenderSystemTest;

// With a renderer the blades turn about their own up axis, under a tilted parent too.
TEST_F(FanSeen, SpinsAboutItsOwnUpAxisWhenDrawn) {
  zr::Object* post = engine->create_object("Fan");
  post->set_euler_angles(zr::Vec3(30, 0, 0));
  zr::Object* blades = engine->create_object("Blades", post);
  blades->set_local_euler_angles(zr::Vec3(0, 10, 0));
  blades->add<Fans_rotate>()->Speed = 45;
  expect_spin(*engine, blades, 1.0f / 60, SpinCase{"fan_seen", true, 45, post->up()});
}

TEST_F(Effects, SelfDestroyRemovesTheObjectThreeSecondsAfterItStarts) {
  frames(10);
  zr::Object* o = make("Burst");
  zr::Object* child = engine.create_object("Spark", o);
  o->add<SelfDestroyScript>();
  zr::Handle<zr::Object> burst(o), spark(child);
  frames(1);  // start
  frames(148);  // 2.96 s after the start
  EXPECT_TRUE(burst.get());
  frames(3);
  EXPECT_FALSE(burst.get());
  EXPECT_FALSE(spark.get());
}

TEST_F(Effects, TheLoadingRingGrowsAndWipesOnRealTimeAQuarterOnEachTurn) {
  zr::Object* o = make("Spinner");
  auto* img = o->add<zr::Image>();
  o->add<LoadingSpinner>();  // one turn in 1.2 real seconds
  engine.set_time_scale(0);  // a load may happen with the game frozen
  std::set<int32_t> origins;
  float last = -1;
  int changes = 0;
  for (int i = 0; i < 250; ++i) {  // five real seconds
    frames(1);
    EXPECT_EQ(img->fill_method, static_cast<int32_t>(zr::FillMethod::Radial));
    EXPECT_GE(img->fill_amount(), 0.0f);
    EXPECT_LE(img->fill_amount(), 1.0f);
    changes += img->fill_amount() != last;
    last = img->fill_amount();
    origins.insert(img->fill_origin);
  }
  EXPECT_GT(changes, 200) << "it moves every frame";
  EXPECT_EQ(origins.size(), 4u) << "each turn starts a quarter on";
}

}  // namespace
}  // namespace zorvo::test
