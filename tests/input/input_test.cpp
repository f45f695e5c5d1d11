// Input through the same path a player uses: synthetic pointer, key and pad events into the
// input system, applied at the next frame, ending in press notifications on the controls.
#include <gtest/gtest.h>

#include "platform/input/input_event.h"
#include "platform/input/input_system.h"
#include "platform/input/key_bindings.h"
#include "platform/render/render_system.h"
#include "tests/render/gl_fixture.h"
#include "tests/render/hud_fixture.h"

namespace zr::test {
namespace {

// Records what a control receives, like the game's pedal buttons do.
class PressProbe : public Component {
 public:
  ZR_COMPONENT(PressProbe);
  int downs = 0, ups = 0, clicks = 0;
  bool held = false;
  void on_pointer_down(const PointerEvent&) override {
    ++downs;
    held = true;
  }
  void on_pointer_up(const PointerEvent&) override {
    ++ups;
    held = false;
  }
  void on_pointer_click(const PointerEvent&) override { ++clicks; }
};

Vec2 centre(const Object& o) {
  const ScreenRect r = ui::screen_rect(o, ui::screen_size());
  return {r.x + r.w / 2, r.y + r.h / 2};
}

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::set_screen_size({1280, 720});
    engine = std::make_unique<Engine>();
    input = engine->add_system(std::make_unique<InputSystem>(*engine));
    scene = build_hud_scene(*engine);
    gas = scene.gas->add<PressProbe>();
    brake = scene.brake->add<PressProbe>();
    engine->frame_seconds(1.0 / 60);
  }
  void frame() { engine->frame_seconds(1.0 / 60); }
  std::unique_ptr<Engine> engine;
  InputSystem* input = nullptr;
  HudScene scene;
  PressProbe* gas = nullptr;
  PressProbe* brake = nullptr;
};

TEST_F(InputTest, TouchOnAControlActsLikeADirectPress) {
  input->pointer_down(1, centre(*scene.gas));
  EXPECT_FALSE(gas->held);  // applied at the start of the next frame
  frame();
  EXPECT_TRUE(gas->held);
  EXPECT_TRUE(scene.gas->get<Button>()->held());
  input->pointer_up(1, centre(*scene.gas));
  frame();
  const int touch[3] = {gas->downs, gas->ups, gas->clicks};

  // The same as a press through the console path.
  ui::press_down(*scene.gas);
  ui::press_up(*scene.gas);
  EXPECT_EQ(gas->downs, touch[0] * 2);
  EXPECT_EQ(gas->ups, touch[1] * 2);
  EXPECT_EQ(gas->clicks, touch[2] * 2);
  EXPECT_EQ(touch[0], 1);
  EXPECT_EQ(touch[2], 1);
  EXPECT_EQ(brake->downs, 0);
}

TEST_F(InputTest, TwoThumbsHoldGasAndBrakeAtOnce) {
  input->pointer_down(1, centre(*scene.gas));
  input->pointer_down(2, centre(*scene.brake));
  frame();
  EXPECT_TRUE(gas->held);
  EXPECT_TRUE(brake->held);
  EXPECT_EQ(input->held_pointer_count(), 2u);
  input->pointer_up(2, centre(*scene.brake));
  frame();
  EXPECT_TRUE(gas->held);
  EXPECT_FALSE(brake->held);
  // Sliding off the control before lifting releases it without a click.
  input->pointer_move(1, {5, 700});
  input->pointer_up(1, {5, 700});
  frame();
  EXPECT_FALSE(gas->held);
  EXPECT_EQ(gas->clicks, 0);
}

TEST_F(InputTest, TouchOnEmptyScreenPressesNothingButHoldsThePointer) {
  input->pointer_down(0, {640, 400});
  frame();
  EXPECT_TRUE(input->pointer_held());
  EXPECT_EQ(gas->downs + brake->downs, 0);
  input->pointer_move(0, {660, 390});
  frame();
  EXPECT_NEAR(input->axis("Mouse X"), 2.0f, 1e-4f);  // 20 px right at the 1280 reference
  EXPECT_NEAR(input->axis("Mouse Y"), 1.0f, 1e-4f);  // 10 px up
  EXPECT_TRUE(Input::pointer_held());
  EXPECT_NEAR(Input::axis("Mouse X"), 2.0f, 1e-4f);
  frame();
  EXPECT_EQ(input->axis("Mouse X"), 0.0f);  // movement is per frame
  input->pointer_up(0, {660, 390});
  frame();
  EXPECT_FALSE(Input::pointer_held());
}

TEST_F(InputTest, KeysAndPadPressTheBoundControls) {
  auto* kb = engine->create_object("Keys")->add<KeyBindings>();
  kb->bind("Up", scene.gas);
  kb->bind("W", scene.gas);
  kb->bind("PadGas", scene.gas);
  kb->bind("Down", scene.brake);
  struct Step {
    const char* key;
    bool down;
    bool gas_held;
    int gas_downs;
  };
  // Two keys on one control: it stays held until both are up, and is pressed once.
  const Step steps[] = {{"Up", true, true, 1}, {"w", true, true, 1}, {"Up", false, true, 1}, {"W", false, false, 1},
                        {"W", true, true, 2},  {"W", false, false, 2}};
  for (const auto& s : steps) {
    SCOPED_TRACE(std::string(s.key) + (s.down ? " down" : " up"));
    s.down ? input->key_down(s.key) : input->key_up(s.key);
    frame();
    EXPECT_EQ(gas->held, s.gas_held);
    EXPECT_EQ(gas->downs, s.gas_downs);
  }
  EXPECT_EQ(gas->clicks, 2);
  EXPECT_EQ(brake->downs, 0);

  // The right trigger goes through the same binding, with hysteresis around the threshold.
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
  for (Sint16 v : {Sint16(20000), Sint16(9000), Sint16(12000)}) {
    e.caxis.value = v;
    input->handle_event(InputEvent{e});
  }
  frame();
  EXPECT_TRUE(gas->held);
  EXPECT_EQ(gas->downs, 3);
  e.caxis.value = 1000;
  input->handle_event(InputEvent{e});
  frame();
  EXPECT_FALSE(gas->held);

  // Keyboard events from SDL take the same path.
  SDL_Event k{};
  k.type = SDL_KEYDOWN;
  k.key.keysym.sym = SDLK_DOWN;
  input->handle_event(InputEvent{k});
  frame();
  EXPECT_TRUE(brake->held);
  k.type = SDL_KEYUP;
  input->handle_event(InputEvent{k});
  frame();
  EXPECT_FALSE(brake->held);
  EXPECT_EQ(brake->clicks, 1);
}

TEST_F(InputTest, EnterPressesTheFocusedButtonAndBindingsToInactiveObjectsAreIgnored) {
  input->set_focus(scene.brake);
  input->key_down("Return");
  frame();
  EXPECT_TRUE(brake->held);
  input->key_up("Enter");
  frame();
  EXPECT_EQ(brake->clicks, 1);

  auto* kb = engine->create_object("Keys")->add<KeyBindings>();
  kb->bind("Space", scene.gas);
  scene.gas->set_active(false);
  input->key_down("Space");
  frame();
  input->key_up("Space");
  frame();
  EXPECT_EQ(gas->downs, 0);
}

// Keys no control takes go to the game's own handler (the windowed game's F3 and F12);
// bound keys and the focus key do not.
TEST_F(InputTest, KeysNoControlTakesReachTheUnboundKeyHandler) {
  auto* kb = engine->create_object("Keys")->add<KeyBindings>();
  kb->bind("Up", scene.gas);
  std::vector<std::string> heard;
  input->set_unbound_key([&](const std::string& key) { heard.push_back(key); });
  for (const char* key : {"F3", "Up", "Tab", "F12"}) {
    input->key_down(key);
    frame();
    input->key_up(key);
    frame();
  }
  EXPECT_EQ(heard, (std::vector<std::string>{"f3", "f12"}));
  EXPECT_EQ(gas->clicks, 1);
}

TEST_F(InputTest, ControlDestroyedWhileHeldIsForgotten) {
  input->pointer_down(1, centre(*scene.gas));
  frame();
  engine->destroy(scene.gas);
  frame();
  input->pointer_up(1, {0, 0});
  frame();  // no call on the dead control, no crash
  input->pointer_down(1, centre(*scene.brake));
  frame();
  EXPECT_TRUE(brake->held);
}

// With a real offscreen window: find the button by its colour in the drawn frame and touch it there.
class DrawnInputTest : public GlTest {};

TEST_F(DrawnInputTest, TouchAtTheDrawnPositionPressesTheButton) {
  renderer.reset();
  Engine engine;
  auto* input = engine.add_system(std::make_unique<InputSystem>(engine, window.get()));
  std::string err;
  auto rs = RenderSystem::create(engine, *window, &err);
  ASSERT_TRUE(rs) << err;
  rs->set_present(false);
  auto* render = engine.add_system(std::move(rs));
  HudScene scene = build_hud_scene(engine);
  auto* gas = scene.gas->add<PressProbe>();
  const RgbaImage img = render->render_to_image();
  // Centre of the gas pedal's blue pixels.
  double sx = 0, sy = 0;
  int n = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (near(px(img, x, y), to255({0.2f, 0.3f, 0.95f, 1}), 12)) {
        sx += x;
        sy += y;
        ++n;
      }
  ASSERT_GT(n, 100);
  const Vec2 at(float(sx / n), float(sy / n));
  SDL_Event e{};
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 77;
  e.tfinger.x = at.x / float(img.width);
  e.tfinger.y = at.y / float(img.height);
  input->handle_event(InputEvent{e});
  engine.frame_seconds(1.0 / 60);
  EXPECT_TRUE(gas->held);
  e.type = SDL_FINGERUP;
  input->handle_event(InputEvent{e});
  engine.frame_seconds(1.0 / 60);
  EXPECT_FALSE(gas->held);
  EXPECT_EQ(gas->clicks, 1);
}

}  // namespace
}  // namespace zr::test
