/*
 * When the component is enabled on a level whose call was heard before, it puts the skip control
 * ahead of the other key bindings, gives it the input focus and recolours it. The mark behind this
 * is one settings entry per career level, written through `note_heard` and read in `on_enable`.
 * Both build the key with `heard_key`, so they cannot drift apart.
 */
#include "passengers/CallSkip.h"

#include "gameplay/SaveKeys.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/input/key_bindings.h"
#include "platform/ui/widgets.h"

namespace zorvo {

void CallSkip::describe(zr::ClassBuilder<CallSkip>& c) {
  c.field("Skip", &CallSkip::Skip).field("focus_color", &CallSkip::focus_color).field("focus_text", &CallSkip::focus_text);
}

std::string CallSkip::heard_key(int32_t level) { return "CallHeard" + std::to_string(level); }

void CallSkip::note_heard() { save::write(heard_key(save::current_level()), 1); }

void CallSkip::on_enable() {
  zr::Object* skip = Skip.get();
  // `focused_` is never cleared, so enabling again does not insert the bindings twice. An unheard
  // level leaves it false, and the next enable checks the entry afresh.
  if (focused_ || !skip || save::read(heard_key(save::current_level())) == 0) return;
  focused_ = true;
  // Enter and pad A reach the skip ahead of the call button: the first binding wins.
  if (auto* keys = object().get<zr::KeyBindings>())
    for (const char* key : {"PadA", "Return"}) {
      // Each insert goes to the front: [call] becomes [PadA, call], then [Return, PadA, call].
      keys->bindings.insert(keys->bindings.begin(), zr::KeyBinding{key, {}, zr::Handle<zr::Object>(skip)});
    }
  if (auto* input = engine().system<zr::InputSystem>()) input->set_focus(skip);
  if (auto* img = skip->get<zr::Image>()) img->color = focus_color;
  if (zr::Object* label = skip->find("Label"))
    if (auto* text = label->get<zr::Text>()) text->color = focus_text;
}

}  // namespace zorvo
