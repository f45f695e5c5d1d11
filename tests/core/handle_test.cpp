#include <gtest/gtest.h>

#include "tests/core/recorder.h"

namespace zr::test {
namespace {

TEST(Handles, ReadAsNoneOnceTheTargetIsDestroyed) {
  Engine engine;
  Object* o = engine.create_object("o");
  Recorder* r = o->add<Recorder>();
  Handle<Object> ho(o);
  Handle<Recorder> hr(r);
  Handle<Component> hc(hr);
  EXPECT_EQ(hr.get(), r);
  engine.destroy_immediate(o);
  EXPECT_FALSE(ho);
  EXPECT_FALSE(hr);
  EXPECT_FALSE(hc);
  // A new object may reuse the slot; the old handle must still read as none.
  Object* fresh = engine.create_object("fresh");
  EXPECT_FALSE(ho);
  EXPECT_EQ(Handle<Object>(fresh).get(), fresh);
}

TEST(Handles, DestroyingOneComponentLeavesTheObject) {
  Engine engine;
  Object* o = engine.create_object("o");
  Handle<Recorder> hr(o->add<Recorder>());
  engine.destroy(hr.get());
  engine.frame_seconds(0.01);
  EXPECT_FALSE(hr);
  EXPECT_TRUE(Handle<Object>(o));
  EXPECT_EQ(o->components().size(), 0u);
}

TEST(Handles, UnloadKeepsMarkedObjectsOnly) {
  Engine engine;
  Handle<Object> gone(engine.create_object("gone"));
  Object* kept = engine.create_object("kept");
  Object* kchild = engine.create_object("child", kept);
  kchild->keep_on_load();  // a child marked to survive moves to the root
  Handle<Object> hk(kchild);
  engine.unload_scene();
  EXPECT_FALSE(gone);
  EXPECT_TRUE(hk);
  EXPECT_EQ(kchild->parent(), nullptr);
}

}  // namespace
}  // namespace zr::test
