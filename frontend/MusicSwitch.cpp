/*
 * Lights one of two buttons according to whether an audio source is enabled. on_enable() paints at
 * once; late_update() then compares the source with showing_on and repaints only when they differ.
 * A missing source counts as off.
 */
#include "frontend/MusicSwitch.h"

#include "platform/audio/audio_source.h"
#include "platform/core/object.h"

namespace zorvo {

namespace {
void paint(zr::Object* button, const zr::Color& fill, const zr::Color& label, bool bold) {
  if (!button) return;
  if (auto* img = button->get<zr::Image>()) img->color = fill;
  // The label has to be the button's first child, or its colour and weight stay unchanged.
  if (zr::Object* l = button->child(0))
    if (auto* t = l->get<zr::Text>()) {
      t->color = label;
      t->bold = bold;
    }
}
}  // namespace

void MusicSwitch::describe(zr::ClassBuilder<MusicSwitch>& c) {
  c.field("source", &MusicSwitch::source)
      .field("on_button", &MusicSwitch::on_button)
      .field("off_button", &MusicSwitch::off_button)
      .field("lit", &MusicSwitch::lit)
      .field("dim", &MusicSwitch::dim)
      .field("dim_label", &MusicSwitch::dim_label)
      .field("showing_on", &MusicSwitch::showing_on);
}

void MusicSwitch::on_enable() { show(source.get() && source->enabled()); }

void MusicSwitch::late_update() {
  const bool on = source.get() && source->enabled();
  // showing_on starts false, so without shown_ an "off" source could match it before anything was
  // painted.
  if (!shown_ || on != showing_on) show(on);
}

void MusicSwitch::show(bool on) {
  const zr::Color white{1, 1, 1, 1};
  paint(on_button.get(), on ? lit : dim, on ? white : dim_label, on);
  paint(off_button.get(), on ? dim : lit, on ? dim_label : white, !on);
  showing_on = on;
  shown_ = true;
}

}  // namespace zorvo
