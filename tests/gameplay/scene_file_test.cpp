// The gameplay scene file itself: it loads, starts and plays headless.
#include "tests/gameplay/game_fixture.h"

namespace zorvo::test {
namespace {

class GameSceneFile : public GameFixture {};

TEST_F(GameSceneFile, LoadsAndPlacesCareerLevelZero) {
  load_game_scene();
  frames(1);
  Zorvo_GameManager* m = manager();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->ModeCount, 0);
  EXPECT_EQ(m->_levelHandler.size(), 2u);
  EXPECT_EQ(m->_freeModeLevelHandlers.size(), 2u);
  EXPECT_EQ(m->_stuntmode.size(), 1u);
  EXPECT_EQ(m->Vehicles.size(), 2u);
  zr::Object* player = engine.find_with_tag("Player");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(m->Player.get(), player);
  EXPECT_TRUE(active("Canvas/StartButton/StartButton1"));
  EXPECT_EQ(engine.time_scale(), 1.0f);
}

}  // namespace
}  // namespace zorvo::test
