// The frame loop's settings writes: staged during the frame, one commit at its end.
#include <gtest/gtest.h>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/store/settings.h"
#include "platform/store/settings_flush.h"
#include "tests/store/temp_dir.h"
#include "tests/store/test_vfs.h"

namespace zr {
namespace {

// Collects a row of coins in one frame and notes how many commits that took meanwhile.
class CoinRow final : public Component {
 public:
  ZR_COMPONENT(CoinRow);
  static void describe(ClassBuilder<CoinRow>&) {}
  void update() override {
    if (!collect) return;
    const long before = test::test_vfs().syncs;
    for (int i = 0; i < 50; ++i) {
      settings().write_int("Coins", settings().read_int("Coins") + 10);
      settings().write_int("Coin" + std::to_string(i), 1);
    }
    syncs_during_update = test::test_vfs().syncs - before;
    collect = false;
  }
  bool collect = false;
  long syncs_during_update = -1;
};

TEST(SettingsFlush, AFramesWritesGoToDiskInOneCommitAtItsEnd) {
  test::TempDir dir;
  test::reset_test_vfs();
  ASSERT_TRUE(settings().open(dir.path / "settings.db", test::kTestVfs));
  {
    Engine engine;
    flush_settings_each_frame(engine);
    CoinRow* row = engine.create_object("Row")->add<CoinRow>();
    engine.frame_seconds(1.0 / 60);
    row->collect = true;
    const long before = test::test_vfs().syncs;
    engine.frame_seconds(1.0 / 60);
    EXPECT_EQ(row->syncs_during_update, 0) << "nothing waits for the disk during the frame";
    EXPECT_EQ(test::test_vfs().syncs - before, 1) << "one commit for the frame";
    EXPECT_FALSE(settings().has_pending());
    EXPECT_EQ(settings().read_int("Coins"), 500);
    // Outside a frame (the console, tools) a write is committed before it returns.
    engine.frame_seconds(1.0 / 60);
  }
  EXPECT_FALSE(settings().deferring_writes()) << "without the frame loop writes commit at once";
  const long before = test::test_vfs().syncs;
  ASSERT_TRUE(settings().write_int("Coins", 7));
  EXPECT_EQ(test::test_vfs().syncs - before, 1);
  settings().open_in_memory();
  test::reset_test_vfs();
}

}  // namespace
}  // namespace zr
