#include "passengers/callpannel.h"

namespace zorvo {

void callpannel::describe(zr::ClassBuilder<callpannel>& c) {
  c.field("texts", &callpannel::texts).op("Calling", &callpannel::Calling);
}

namespace {
void show(const std::vector<zr::Handle<zr::Object>>& texts, size_t i) {
  if (i < texts.size())
    if (zr::Object* o = texts[i].get()) o->set_active(true);
}
}  // namespace

void callpannel::Calling() {
  show(texts, 0);
  start_routine(OffText());
}

// The lines stay on inside the closed panel and show at once if it opens again.
zr::Routine callpannel::OffText() {
  co_await zr::wait_seconds(3);
  show(texts, 1);
  co_await zr::wait_seconds(7);
  object().set_active(false);
}

}  // namespace zorvo
