#pragma once
// The menu's MUSIC ON / MUSIC OFF pair says which one is in force: the button matching the
// music source's state is lit (filled, bright label), the other dimmed. It reads the
// source itself, so it shows the truth whoever switched it, and a fresh menu shows the
// state the scene starts the music in.
#include "platform/core/component.h"
#include "platform/ui/widgets.h"

namespace zr {
class AudioSource;
}  // namespace zr

namespace zorvo {

class MusicSwitch : public zr::Component {
 public:
  ZR_COMPONENT(MusicSwitch);
  zr::Handle<zr::AudioSource> source;  // the menu music
  zr::Handle<zr::Object> on_button, off_button;
  zr::Color lit{0.184f, 0.620f, 0.267f, 0.933f};     // the fill of the button in force
  zr::Color dim{0.247f, 0.322f, 0.400f, 0.933f};     // the other one's
  zr::Color dim_label{0.62f, 0.66f, 0.71f, 1.0f};    // its label
  bool showing_on = false;                            // what the pair shows now
  static void describe(zr::ClassBuilder<MusicSwitch>& c);

  void on_enable() override;
  void late_update() override;

 private:
  void show(bool on);
  bool shown_ = false;
};

}  // namespace zorvo
