/*
 * Checks the UI widgets without a window: the tests build objects in a bare engine and pass the
 * screen size to the layout and hit test calls as an argument. Layout turns anchors, pivot and
 * offsets into a screen rectangle, and hit testing picks among the images under a point. Button
 * state is driven by calling press and release directly.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace zr {
namespace {

TEST(UiModel, FillAmountIsClamped) {
  Engine engine;
  register_ui_components();
  auto* img = engine.create_object("gauge")->add<Image>();
  // NaN needs its own case because every ordered comparison with it is false, so a clamp built on
  // comparisons alone can let it through.
  const std::pair<float, float> cases[] = {{-0.5f, 0}, {0, 0}, {0.23f, 0.23f}, {1, 1}, {1.7f, 1}, {NAN, 0}};
  for (auto [in, out] : cases) {
    img->set_fill_amount(in);
    EXPECT_EQ(img->fill_amount(), out) << in;
  }
}

TEST(UiModel, LayoutScalesFromTheReferenceResolutionWithAnchors) {
  Engine engine;
  Object* canvas = engine.create_object("Canvas");
  canvas->add<Canvas>()->reference_resolution = Vec2(1920, 1080);
  Object* corner = engine.create_object("Fuel", canvas);
  auto* rt = corner->add<RectTransform>();
  rt->anchor_min = rt->anchor_max = Vec2(0, 1);  // top left
  rt->pivot = Vec2(0, 1);
  // Offsets count upward, so -20 lies below the top edge, while screen y grows downward and comes
  // out as +20.
  rt->anchored_position = Vec2(20, -20);
  rt->size_delta = Vec2(200, 50);
  const ScreenRect at1080 = ui::screen_rect(*corner, Vec2(1920, 1080));
  EXPECT_FLOAT_EQ(at1080.x, 20);
  EXPECT_FLOAT_EQ(at1080.y, 20);
  EXPECT_FLOAT_EQ(at1080.w, 200);
  const ScreenRect at720 = ui::screen_rect(*corner, Vec2(1280, 720));
  EXPECT_NEAR(at720.w, 200 * 720.0f / 1080, 1e-3);
  const ScreenRect wide = ui::screen_rect(*corner, Vec2(2400, 1080));  // 20:9 keeps the corner
  // Dividing the width by 200 gives the scale in use, so the check holds whatever scale a wider
  // screen gets: both margins must be 20 times it.
  EXPECT_NEAR(wide.x + wide.y, 2 * 20 * wide.w / 200, 1e-3);
}

TEST(UiModel, HitTestFindsTopmostTargetAndButtonsFireOnRelease) {
  Engine engine;
  Object* canvas = engine.create_object("Canvas");
  canvas->add<Canvas>();
  auto make = [&](const char* name, Vec2 pos) {
    Object* o = engine.create_object(name, canvas);
    auto* rt = o->add<RectTransform>();
    rt->anchored_position = pos;
    rt->size_delta = Vec2(100, 100);
    o->add<Image>();
    return o;
  };
  Object* under = make("under", Vec2(0));
  Object* over = make("over", Vec2(50, 0));
  auto* button = over->add<Button>();
  const Vec2 screen(1920, 1080);
  EXPECT_EQ(ui::hit_test(engine, Vec2(1920 / 2.0f + 40, 540), screen), over) << "the later sibling is on top";
  EXPECT_EQ(ui::hit_test(engine, Vec2(1920 / 2.0f - 40, 540), screen), under);
  EXPECT_EQ(ui::hit_test(engine, Vec2(10, 10), screen), nullptr);
  over->get<Image>()->raycast_target = false;
  EXPECT_EQ(ui::hit_test(engine, Vec2(1920 / 2.0f + 40, 540), screen), under);
  // The button makes this object a pointer target even with its image out of hit testing; the
  // other has an image but no button.
  EXPECT_EQ(ui::pointer_target(over), over);
  EXPECT_EQ(ui::pointer_target(under), nullptr);

  ui::press_down(*over);
  EXPECT_TRUE(button->held());
  // Switched off in mid-press, the button must still let go on release.
  button->interactable = false;
  EXPECT_EQ(button->tint(), button->disabled_color);
  ui::press_up(*over);
  EXPECT_FALSE(button->held());
}

}  // namespace
}  // namespace zr
