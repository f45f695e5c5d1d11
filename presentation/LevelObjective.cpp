#include "presentation/LevelObjective.h"

#include "gameplay/Zorvo_GameManager.h"
#include "gameplay/fare_session.h"
#include "gameplay/modes/game_mode.h"
#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace zorvo {

void LevelObjective::describe(zr::ClassBuilder<LevelObjective>& c) {
  c.field("Banner", &LevelObjective::Banner)
      .field("Line", &LevelObjective::Line)
      .field("seconds", &LevelObjective::seconds)
      .field("stunt_goals", &LevelObjective::stunt_goals);
}

void LevelObjective::update() {
  if (done_) return;
  Zorvo_GameManager* m = FareSession::of(engine()).manager();
  if (!m) return show(false);
  if (!driving_ && m->TimeCount) {
    driving_ = true;
    drive_began_ = engine().time().time;
  }
  if (driving_ && engine().time().time - drive_began_ >= seconds) {
    done_ = true;
    return show(false);
  }
  // Before driving, only on the start screen: not over an opening phone call or a stunt
  // course's intro.
  const zr::Object* start = nullptr;
  if (m->mode().has_fares()) {
    if (const zr::Button* b = m->StartButton1.get()) start = &b->object();
  } else {
    start = m->start_btn.get();
  }
  // The game's own instruction panel says the same in the same place: not both at once.
  const zr::Object* panel = m->DescriptionPannel.get();
  show((driving_ || (start && start->active())) && !(panel && panel->active()));
}

const std::string* LevelObjective::objective() const {
  Zorvo_GameManager* m = FareSession::of(engine()).manager();
  if (!m) return nullptr;
  // A fare's instruction, or the stunt course's goal (courses have no fare to name).
  if (m->mode().has_fares()) {
    const zr::Text* d = m->Descriptiontext.get();
    return d ? &d->text : nullptr;
  }
  const auto i = static_cast<size_t>(m->StuntLevelCount);
  return m->StuntLevelCount >= 0 && i < stunt_goals.size() ? &stunt_goals[i] : nullptr;
}

void LevelObjective::show(bool on) {
  zr::Object* banner = Banner.get();
  if (!banner) return;
  const std::string* text = objective();
  on = on && text && !text->empty();
  if (on)
    if (zr::Text* t = Line.get(); t && t->text != *text) t->text = *text;
  if (banner->active_self() != on) banner->set_active(on);
}

}  // namespace zorvo
