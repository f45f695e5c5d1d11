#include "presentation/LevelObjective.h"

#include "gameplay/Zorvo_GameManager.h"
#include "gameplay/modes/game_mode.h"
#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace zorvo {

void LevelObjective::describe(zr::ClassBuilder<LevelObjective>& c) {
  c.field("Banner", &LevelObjective::Banner).field("Line", &LevelObjective::Line).field("seconds", &LevelObjective::seconds);
}

void LevelObjective::update() {
  if (done_) return;
  Zorvo_GameManager* m = Zorvo_GameManager::Instance();
  if (!m || !m->mode().has_fares()) return show(false);  // stunt courses have no fare to name
  if (!driving_ && m->TimeCount) {
    driving_ = true;
    drive_began_ = engine().time().time;
  }
  if (driving_ && engine().time().time - drive_began_ >= seconds) {
    done_ = true;
    return show(false);
  }
  // Before driving, only on the start screen: not over an opening phone call.
  const zr::Button* start = m->StartButton1.get();
  show(driving_ || (start && start->object().active()));
}

void LevelObjective::show(bool on) {
  zr::Object* banner = Banner.get();
  if (!banner) return;
  const zr::Text* d = nullptr;
  if (Zorvo_GameManager* m = Zorvo_GameManager::Instance()) d = m->Descriptiontext.get();
  on = on && d && !d->text.empty();
  if (on)
    if (zr::Text* t = Line.get(); t && t->text != d->text) t->text = d->text;
  if (banner->active_self() != on) banner->set_active(on);
}

}  // namespace zorvo
