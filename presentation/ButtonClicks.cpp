#include "presentation/ButtonClicks.h"

#include "platform/audio/audio_source.h"
#include "platform/core/handle.h"

namespace zorvo {

namespace {
// Which component the listener serves: a scene's clicks leaving must not silence the
// next scene's, whichever of them is told first.
const ButtonClicks* serving = nullptr;
}  // namespace

void ButtonClicks::on_enable() {
  serving = this;
  zr::Handle<ButtonClicks> self(this);
  zr::Button::set_click_listener([self](const zr::Button&) {
    ButtonClicks* c = self.get();
    if (!c || !c->active_and_enabled()) return;
    if (auto* s = c->object().get<zr::AudioSource>(); s && s->active_and_enabled()) {
      s->play_one_shot(c->clip, c->volume);
      ++c->clicks;
    }
  });
  listening_ = true;
}

void ButtonClicks::on_disable() {
  if (!listening_) return;
  listening_ = false;
  if (serving != this) return;
  serving = nullptr;
  zr::Button::set_click_listener({});
}

}  // namespace zorvo
