// Typewriter captions: timing, code points, time scale 0, switching off mid-caption, and
// the cut-scene caption's delayed switch.
#include "platform/ui/widgets.h"
#include "presentation/AutoType.h"
#include "presentation/AutoTypeCutScene.h"
#include "tests/presentation/presentation_fixture.h"

namespace zorvo::test {
namespace {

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
    o->set_active(false);
    o->add<zr::Text>()->text = text;
    T* c = o->add<T>();
    c->letterPause = pause;
    return c;
  }
  static const std::string& shown(const TypedCaption* c) { return c->object().get<zr::Text>()->text; }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame_seconds(kFrame);
  }
};

TEST_F(Caption, NLettersTakeNTimesPausePlusAFrame) {
  auto* c = caption("Hello", 0.1f);  // one letter every 0.02 + 0.1 s = 6 frames
  c->object().set_active(true);
  EXPECT_EQ(shown(c), "H") << "the first letter shows at once";
  EXPECT_EQ(c->message, "Hello");
  const char* expected[] = {"H", "He", "Hel", "Hell", "Hello"};
  for (int letter = 0; letter < 5; ++letter) {
    EXPECT_EQ(shown(c), expected[letter]) << "after " << letter * 6 << " frames";
    frames(letter < 4 ? 6 : 5);
  }
  EXPECT_TRUE(c->typing()) << "the pause after the last letter still runs";
  frames(1);  // 30 frames = 5 x (0.1 + 0.02) s
  EXPECT_FALSE(c->typing());
  EXPECT_EQ(shown(c), "Hello");
}

TEST_F(Caption, EmptyCaptionEndsAtOnce) {
  auto* c = caption("", 0.2f);
  c->object().set_active(true);
  EXPECT_FALSE(c->typing());
  frames(10);
  EXPECT_EQ(shown(c), "");
}

TEST_F(Caption, TypingStandsStillAtTimeScaleZero) {
  auto* c = caption("Namaste", 0.1f);
  c->object().set_active(true);
  frames(12);
  EXPECT_EQ(shown(c), "Nam");
  engine.set_time_scale(0);
  frames(200);
  EXPECT_EQ(shown(c), "Nam");
  engine.set_time_scale(1);
  frames(6);
  EXPECT_EQ(shown(c), "Nama");
}

TEST_F(Caption, TypesWholeCodePoints) {
  const std::string text = "Chai \xE2\x98\x95 caf\xC3\xA9 \xE0\xA4\xA8\xE0\xA4\xAE";  // a cup, e-acute, two Devanagari letters
  auto* c = caption<AutoTypeCutScene>(text, 0);
  c->object().set_active(true);
  std::vector<std::string> steps{shown(c)};
  while (c->typing()) {
    frames(1);
    if (shown(c) != steps.back()) steps.push_back(shown(c));
  }
  EXPECT_EQ(steps.back(), text);
  EXPECT_EQ(steps.size(), 13u) << "one step per code point";
  for (const auto& s : steps) {
    const auto letters = letters_of(s);
    for (auto l : letters) {
      const auto lead = static_cast<unsigned char>(l[0]);
      const size_t want = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      EXPECT_EQ(l.size(), want) << "a broken character in \"" << s << "\"";
    }
  }
  EXPECT_EQ(letters_of("ab").size(), 2u);
  EXPECT_EQ(letters_of("\x80z").size(), 2u) << "a stray continuation byte is a letter of its own";
}

TEST_F(Caption, SwitchedOffMidCaptionTypesTheWholeTextNextTime) {
  auto* c = caption("Hello", 0.1f);
  c->object().set_active(true);
  frames(7);
  EXPECT_EQ(shown(c), "He");
  c->object().set_active(false);
  EXPECT_EQ(shown(c), "Hello") << "the label keeps its whole text";
  c->object().set_active(true);
  EXPECT_EQ(shown(c), "H");
  EXPECT_EQ(c->message, "Hello");
  frames(30);
  EXPECT_EQ(shown(c), "Hello");
  // A finished caption switched off and on types again from the start.
  c->object().set_active(false);
  c->object().set_active(true);
  EXPECT_EQ(shown(c), "H");
}

TEST_F(Caption, ComponentDisabledMidCaptionAlsoRestoresTheText) {
  auto* c = caption("Hello", 0.1f);
  c->object().set_active(true);
  frames(7);
  c->set_enabled(false);
  frames(30);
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
  frames(99);
  EXPECT_FALSE(next->active_self());
  frames(2);
  EXPECT_TRUE(next->active_self());
}

}  // namespace
}  // namespace zorvo::test
