/*
 * Adds a delayed switch-on to the typed caption, run as a coroutine so the wait does not block the
 * frame.
 */
#include "presentation/AutoTypeCutScene.h"

#include "platform/core/object.h"

namespace zorvo {

void AutoTypeCutScene::describe(zr::ClassBuilder<AutoTypeCutScene>& c) {
  describe_caption(c);
  c.field("time", &AutoTypeCutScene::time)
      .field("Enableobject", &AutoTypeCutScene::Enableobject)
      .op("ActiveObjct", &AutoTypeCutScene::ActiveObjct);
}

// The delay is passed by value, so changing time later does not alter a wait already begun.
void AutoTypeCutScene::ActiveObjct() { start_routine(WaitingActive(time)); }

zr::Routine AutoTypeCutScene::WaitingActive(float newtime) {
  co_await zr::wait_seconds(newtime);
  // Looked up only after the wait; an empty handle is skipped.
  if (zr::Object* o = Enableobject.get()) o->set_active(true);
}

}  // namespace zorvo
