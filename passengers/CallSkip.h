#pragma once
// The opening call's "Skip call" control, on the call's HUD. From the call's first second it
// stands large and labelled in the corner; on a level whose call the player has heard
// before it is also the focus: it wears the focus colours and Enter (pad A) skips instead of
// answering. The call's hand-over notes the call as heard (`note_heard`).
#include <cstdint>
#include <string>

#include "platform/core/component.h"

namespace zorvo {

class CallSkip : public zr::Component {
 public:
  ZR_COMPONENT(CallSkip);
  static void describe(zr::ClassBuilder<CallSkip>& c);

  zr::Handle<zr::Object> Skip;              // the control (an Image, a Label child with a Text)
  zr::Color focus_color{1.0f, 0.83f, 0.23f, 1};
  zr::Color focus_text{0.1f, 0.12f, 0.16f, 1};

  // The settings key that remembers a career level's call was heard ("CallHeard3").
  static std::string heard_key(int32_t level);
  // Notes the current career level's call as heard.
  static void note_heard();

  bool focused() const { return focused_; }

  void on_enable() override;

 private:
  bool focused_ = false;
};

}  // namespace zorvo
