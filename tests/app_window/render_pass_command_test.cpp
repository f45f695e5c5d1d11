// The console's render-pass: lists the passes, switches one, and refuses what is not a
// pass or not a state; headless (no renderer) it fails with the reason.
#include <gtest/gtest.h>

#include "app/console.h"
#include "tests/render/gl_fixture.h"

namespace zr::test {
namespace {

TEST_F(RenderSystemTest, RenderPassCommandListsSwitchesAndRefuses) {
  Console console(*engine);
  const ConsoleResult list = console.run("render-pass");
  ASSERT_TRUE(list.ok) << list.error;
  // The whole text is compared, so adding, renaming or reordering a pass means changing this
  // string too.
  EXPECT_EQ(list.output, "shadow-map on\nopaque on\nsky on\nblob-shadows on\nparticles on\nui on\n");

  ConsoleResult r = console.run("render-pass sky off");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_FALSE(system->renderer().pass("sky")->enabled());
  // A name without a state is a query: it answers with the bare state, without the newline that
  // ends each line of the list.
  EXPECT_EQ(console.run("render-pass sky").output, "off");
  EXPECT_TRUE(console.run("render-pass sky on").ok);
  EXPECT_TRUE(system->renderer().pass("sky")->enabled());

  struct Refused {
    const char* line;
    const char* says;
  };
  for (const Refused& c : {Refused{"render-pass bloom off", "no render pass 'bloom'"},
                           Refused{"render-pass sky maybe", "usage: render-pass"},
                           Refused{"render-pass sky off now", "usage: render-pass"}}) {
    r = console.run(c.line);
    EXPECT_FALSE(r.ok) << c.line;
    EXPECT_NE(r.error.find(c.says), std::string::npos) << c.line << ": " << r.error;
  }
  // Sky was switched back on before the loop, so a command that acted on "sky off" before
  // rejecting the extra word "now" would leave it off and fail here.
  EXPECT_TRUE(system->renderer().pass("sky")->enabled()) << "a refused line switches nothing";
}

// Uses no fixture: this test adds no render system to its engine, so the command must fail with a
// reason, not print an empty list.
TEST(RenderPassCommand, HeadlessHasNoPasses) {
  Engine engine;
  Console console(engine);
  const ConsoleResult r = console.run("render-pass");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("in a window"), std::string::npos) << r.error;
}

}  // namespace
}  // namespace zr::test
