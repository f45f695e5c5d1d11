// The driving screen on phones and tablets from 4:3 to 21:9: with the display's safe area
// and its density, every control stays on screen and inside the safe area, takes touches
// over at least 9 mm, and no two controls (nor the minimap) share a point.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/setup.h"
#include "game/register.h"
#include "platform/store/settings.h"
#include "platform/ui/widgets.h"
#include "tests/support/scene_driver.h"

namespace zr::test {
namespace {

struct Display {
  const char* name;
  Vec2 pixels;
  float pixels_per_mm;
  ui::Insets safe;
};

struct Placed {
  std::string path;
  ScreenRect rect;
};

bool overlap(const ScreenRect& a, const ScreenRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool inside(const ScreenRect& r, float x0, float y0, float x1, float y1) {
  const float e = 0.5f;  // rounding of the layout
  return r.x >= x0 - e && r.y >= y0 - e && r.x + r.w <= x1 + e && r.y + r.h <= y1 + e;
}

void collect_buttons(Object& o, std::vector<Object*>& out) {
  if (!o.active()) return;
  if (auto* b = o.get<Button>(); b && b->enabled()) out.push_back(&o);
  for (size_t i = 0; i < o.child_count(); ++i) collect_buttons(*o.child(i), out);
}

class HudLayout : public SceneDriver {
 protected:
  void SetUp() override {
    settings().open_in_memory();
    zorvo::register_game_components();
    install_systems(engine, false);
    std::string error;
    ASSERT_TRUE(engine.load_scene_now("Zorvo_Lastscene", &error)) << error;
    frames(2);
  }
  void TearDown() override {
    ui::set_safe_insets({});
    ui::set_min_touch_size(0);
    ui::set_screen_size({1280, 720});
  }
  // The screen while driving: the start screen gone, the driving controls, pause, help and
  // the phone up (the phone shows when a call comes in).
  void show_driving_screen() {
    for (const char* p : {"Canvas/StartButton", "Canvas/start_btn"}) at(p)->set_active(false);
    // The opening call's cut scene is over by then.
    Object* canvas = at("Canvas");
    for (size_t i = 0; i < canvas->child_count(); ++i)
      if (canvas->child(i)->name().rfind("CallHUD", 0) == 0) canvas->child(i)->set_active(false);
    for (const char* p : {"Canvas/VehicleControls", "Canvas/PauseButton", "Canvas/Help", "Canvas/Phonebtn"})
      at(p)->set_active(true);
  }
};

TEST_F(HudLayout, ControlsFitEveryScreenShapeAndNeverOverlap) {
  // Densities of typical devices of each shape.
  const Display displays[] = {
      {"4:3 tablet", {1440, 1080}, 7.1f, {}},
      {"16:9 phone", {1920, 1080}, 15.7f, {}},
      {"21:9 phone with a notch", {2520, 1080}, 16.5f, {96, 0, 96, 30}},
  };
  show_driving_screen();
  Object* minimap = at("GuidanceCanvas/Minimap");
  ASSERT_TRUE(minimap && minimap->active());
  for (const Display& d : displays) {
    SCOPED_TRACE(d.name);
    ui::set_screen_size(d.pixels);
    ui::set_safe_insets(d.safe);
    const float min_touch = 9.0f * d.pixels_per_mm;
    ui::set_min_touch_size(min_touch);

    std::vector<Object*> buttons;
    collect_buttons(*at("Canvas"), buttons);
    ASSERT_GE(buttons.size(), 7u) << "steering, pedals, pause, help and phone";
    std::vector<Placed> placed;
    for (Object* b : buttons) {
      const ScreenRect drawn = ui::screen_rect(*b, d.pixels), touch = ui::touch_rect(*b, d.pixels);
      EXPECT_TRUE(inside(drawn, d.safe.left, d.safe.top, d.pixels.x - d.safe.right, d.pixels.y - d.safe.bottom))
          << b->path() << " is drawn inside the safe area";
      EXPECT_TRUE(inside(touch, 0, 0, d.pixels.x, d.pixels.y)) << b->path() << " takes touches on screen";
      EXPECT_GE(touch.w, min_touch - 0.01f) << b->path();
      EXPECT_GE(touch.h, min_touch - 0.01f) << b->path();
      placed.push_back({b->path(), touch});
    }
    const ScreenRect map = ui::screen_rect(*minimap, d.pixels);
    EXPECT_TRUE(inside(map, d.safe.left, d.safe.top, d.pixels.x - d.safe.right, d.pixels.y - d.safe.bottom));
    placed.push_back({minimap->path(), map});
    // The minimap hides none of the gauges either.
    for (const char* p : {"Canvas/Fuel", "Canvas/Time", "Canvas/Coins", "Canvas/CallPanel"})
      EXPECT_FALSE(overlap(map, ui::screen_rect(*at(p), d.pixels))) << "the minimap covers " << p;
    for (size_t i = 0; i < placed.size(); ++i)
      for (size_t j = i + 1; j < placed.size(); ++j)
        EXPECT_FALSE(overlap(placed[i].rect, placed[j].rect)) << placed[i].path << " and " << placed[j].path;
  }
}

// The whole layout at any window shape from 4:3 to 21:9 (and the sizes a desktop window
// takes): each canvas keeps its whole 1920x1080 reference area on screen, and every panel
// of the driving screen lies wholly on screen.
TEST_F(HudLayout, TheWholeLayoutStaysOnScreenFromFourThreeToTwentyOneNine) {
  show_driving_screen();
  const Vec2 screens[] = {{1024, 768}, {1280, 720}, {1920, 1080}, {2400, 1080}, {2520, 1080}, {1280, 1024}};
  for (const Vec2 px : screens) {
    SCOPED_TRACE(std::to_string(int(px.x)) + "x" + std::to_string(int(px.y)));
    ui::set_screen_size(px);
    for (const char* c : {"Canvas", "GuidanceCanvas"}) {
      const float scale = at(c)->get<Canvas>()->scale_for(px);
      EXPECT_GE(px.x / scale, 1919.5f) << c << ": the reference width fits";
      EXPECT_GE(px.y / scale, 1079.5f) << c << ": the reference height fits";
    }
    Object* canvas = at("Canvas");
    for (size_t i = 0; i < canvas->child_count(); ++i) {
      Object* panel = canvas->child(i);
      if (!panel->active() || !panel->get<RectTransform>()) continue;
      EXPECT_TRUE(inside(ui::screen_rect(*panel, px), 0, 0, px.x, px.y)) << panel->path() << " leaves the screen";
    }
  }
}

TEST_F(HudLayout, ASmallButtonTakesTouchesAroundItAsFarAsNineMillimetres) {
  show_driving_screen();
  // The help button is 70 units tall: on a dense phone less than 9 mm.
  const Vec2 screen{1920, 1080};
  ui::set_screen_size(screen);
  Object* help = at("Canvas/Help");
  const ScreenRect drawn = ui::screen_rect(*help, screen);
  ui::set_min_touch_size(9.0f * 15.7f);
  ASSERT_LT(drawn.h, 9.0f * 15.7f);
  const Vec2 just_below{drawn.x + drawn.w / 2, drawn.y + drawn.h + 20};
  EXPECT_EQ(ui::hit_test(engine, just_below, screen), help) << "a thumb a little off still presses it";
  ui::set_min_touch_size(0);
  EXPECT_NE(ui::hit_test(engine, just_below, screen), help) << "without the rule it would miss";
}

}  // namespace
}  // namespace zr::test
