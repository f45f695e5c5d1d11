#include "presentation/StartCountdown.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace zorvo {

void StartCountdown::describe(zr::ClassBuilder<StartCountdown>& c) {
  c.field("Label", &StartCountdown::Label)
      .field("step", &StartCountdown::step)
      .field("go_time", &StartCountdown::go_time)
      .op("Begin", &StartCountdown::Begin);
}

void StartCountdown::Begin() {
  stop_all_routines();
  start_routine(Count());
}

// Each number's end is counted from the press, so the frames a wait overruns by do not add
// up and GO comes with the controls.
zr::Routine StartCountdown::Count() {
  const double began = engine().time().time;
  int shown = 0;
  for (const char* n : {"3", "2", "1"}) {
    show(n);
    ++shown;
    co_await zr::wait_seconds(static_cast<float>(began + shown * step - engine().time().time));
  }
  show("GO");
  co_await zr::wait_seconds(go_time);
  show(nullptr);
}

void StartCountdown::show(const char* text) {
  zr::Object* label = Label.get();
  if (!label) return;
  if (auto* t = label->get<zr::Text>()) {
    if (base_size_ <= 0) base_size_ = t->font_size;
    if (text) t->text = text;
  }
  shown_at_ = engine().time().time;
  label->set_active(text != nullptr);
}

// Each number starts large and settles, so a change reads even at a glance.
void StartCountdown::update() {
  zr::Object* label = Label.get();
  if (!label || !label->active_self() || base_size_ <= 0) return;
  auto* t = label->get<zr::Text>();
  if (!t) return;
  const float since = static_cast<float>(engine().time().time - shown_at_);
  const float settle = step > 0 ? std::min(since / step, 1.0f) : 1.0f;
  t->font_size = base_size_ * (1.35f - 0.35f * settle);
}

}  // namespace zorvo
