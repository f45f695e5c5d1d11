// Typewriter captions: timing, code points, time scale 0, switching off mid-caption, and
// the cut-scene caption's delayed switch.
#include "platform/ui/widgets.h"
#include "presentation/AutoType.h"
#include "presentation/AutoTypeCutScene.h"
#include "tests/presentation/presentation_fixture.h"

namespace zorvo::test {
namespace {

// Checks captions that type themselves into a label, counting frames of a fixed length instead of
// waiting on a clock. Each test builds an inactive object, activates it to start the typing, then
// advances the engine and compares the label's text with what should show by that frame. The label
// is both input and output: the component takes the full text from it into its message, shows a
// growing part of it, and puts the whole text back when switched off.
class Caption : public PresentationTest {
 protected:
  void SetUp() override {
    PresentationTest::SetUp();
    zr::register_ui_components();
  }
  // An inactive caption object with its label; activating it starts the typing.
  template <class T = AutoType>
  T* caption(const std::string& text, float pause) {
    zr::Object* o = make("Caption");
    // Off before the components are added, so typing cannot begin until the text and the pause are
    // both set.
    o->set_active(false);
    o->add<zr::Text>()->text = text;
    T* c = o->add<T>();
    c->letterPause = pause;
    return c;
  }
  static const std::string& shown(const TypedCaption* c) { return c->object().get<zr::Text>()->text; }
  // Frames of 1/64 s and pauses of 1/8 s, both exact in binary: a letter takes 9 frames.
  static constexpr double kTick = 1.0 / 64;
  static constexpr float kPause = 0.125f;
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame_seconds(kTick);
  }
};

TEST_F(Caption, NLettersTakeNTimesPausePlusAFrame) {
  auto* c = caption("Hello", kPause);
  c->object().set_active(true);
  EXPECT_EQ(shown(c), "H") << "the first letter shows at once";
  EXPECT_EQ(c->message, "Hello");
  const char* expected[] = {"H", "He", "Hel", "Hell", "Hello"};
  // Each letter holds for 8 frames and the ninth brings the next: "He" comes at frame 9, "Hel" at
  // 18. The last letter has no successor, so its ninth frame is left for the check on typing().
  for (int letter = 0; letter < 5; ++letter) {
    frames(8);
    EXPECT_EQ(shown(c), expected[letter]) << "one frame before the next letter";
    if (letter < 4) frames(1);
  }
  EXPECT_TRUE(c->typing()) << "the pause after the last letter still runs";
  frames(1);  // 45 frames = 5 x (1/8 + 1/64) s
  EXPECT_FALSE(c->typing());
  EXPECT_EQ(shown(c), "Hello");
}

TEST_F(Caption, EmptyCaptionEndsAtOnce) {
  auto* c = caption("", 0.2f);
  c->object().set_active(true);
  // Checked before any frame runs: activation alone must finish an empty caption.
  EXPECT_FALSE(c->typing());
  frames(10);
  EXPECT_EQ(shown(c), "");
}

TEST_F(Caption, TypingStandsStillAtTimeScaleZero) {
  auto* c = caption("Namaste", kPause);
  c->object().set_active(true);
  // The third letter came at frame 18, so one frame of its pause is spent and 8 remain. Time scale
  // 0 must keep that remainder, which the 7 and 1 frames below use up.
  frames(19);
  EXPECT_EQ(shown(c), "Nam");
  engine.set_time_scale(0);
  frames(200);
  EXPECT_EQ(shown(c), "Nam");
  engine.set_time_scale(1);
  frames(7);
  EXPECT_EQ(shown(c), "Nam");
  frames(1);
  EXPECT_EQ(shown(c), "Nama") << "the rest of the pause after time runs again";
}

TEST_F(Caption, TypesWholeCodePoints) {
  const std::string text = "Chai \xE2\x98\x95 caf\xC3\xA9 \xE0\xA4\xA8\xE0\xA4\xAE";  // a cup, e-acute, two Devanagari letters
  auto* c = caption<AutoTypeCutScene>(text, 0);
  c->object().set_active(true);
  // The first letter shows on activation, before any frame, so the list starts with it; later
  // entries are added only when the text changes.
  std::vector<std::string> steps{shown(c)};
  while (c->typing()) {
    frames(1);
    if (shown(c) != steps.back()) steps.push_back(shown(c));
  }
  EXPECT_EQ(steps.back(), text);
  EXPECT_EQ(steps.size(), 14u) << "one step per code point";
  for (const auto& s : steps) {
    const auto letters = letters_of(s);
    for (auto l : letters) {
      const auto lead = static_cast<unsigned char>(l[0]);
      // The first byte of a UTF-8 character gives its length: 0xC3 begins two bytes, 0xE2 three. A
      // caption cut inside a character would leave a piece shorter than its first byte promises.
      const size_t want = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      EXPECT_EQ(l.size(), want) << "a broken character in \"" << s << "\"";
    }
  }
  EXPECT_EQ(letters_of("ab").size(), 2u);
  EXPECT_EQ(letters_of("\x80z").size(), 2u) << "a stray continuation byte is a letter of its own";
}

TEST_F(Caption, SwitchedOffMidCaptionTypesTheWholeTextNextTime) {
  auto* c = caption("Hello", kPause);
  c->object().set_active(true);
  // The second letter came at frame 9, so this stops inside its pause.
  frames(10);
  EXPECT_EQ(shown(c), "He");
  c->object().set_active(false);
  EXPECT_EQ(shown(c), "Hello") << "the label keeps its whole text";
  c->object().set_active(true);
  EXPECT_EQ(shown(c), "H");
  EXPECT_EQ(c->message, "Hello");
  frames(45);
  EXPECT_EQ(shown(c), "Hello");
  EXPECT_FALSE(c->typing());
  // A finished caption switched off and on types again from the start.
  c->object().set_active(false);
  c->object().set_active(true);
  EXPECT_EQ(shown(c), "H");
}

TEST_F(Caption, ComponentDisabledMidCaptionAlsoRestoresTheText) {
  auto* c = caption("Hello", kPause);
  c->object().set_active(true);
  frames(10);
  // Here the object stays active and only the component goes off, a separate route to the same
  // restoring of the text.
  c->set_enabled(false);
  frames(45);
  EXPECT_EQ(shown(c), "Hello") << "no typing goes on while disabled";
  c->set_enabled(true);
  EXPECT_EQ(shown(c), "H");
}

TEST_F(Caption, ActiveObjctSwitchesItsObjectOnAfterItsTime) {
  auto* c = caption<AutoTypeCutScene>("Hi", 0.2f);
  zr::Object* next = make("Next");
  next->set_active(false);
  c->Enableobject = next;
  c->time = 2;
  c->object().set_active(true);
  c->ActiveObjct();
  c->ActiveObjct();  // each call runs on its own; both switch the same object on
  // Two seconds are 128 frames of 1/64 s, so the object is still off after 127 and on after one
  // more.
  frames(127);
  EXPECT_FALSE(next->active_self());
  frames(1);
  EXPECT_TRUE(next->active_self());
}

}  // namespace
}  // namespace zorvo::test
