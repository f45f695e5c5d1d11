#pragma once
// The distance to the guidance arrow's target in whole metres ("120 m"), in a HUD label that
// stands beside the arrow on screen. Empty while the arrow has no target or is out of sight.
// On the last stretch it takes the arrow's tint and grows with the arrow's pulse.
#include <optional>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace zr {
class Text;
class RectTransform;
}  // namespace zr

namespace zorvo {

class ArrowDistance : public zr::Component {
 public:
  ZR_COMPONENT(ArrowDistance);
  static void describe(zr::ClassBuilder<ArrowDistance>& c);

  zr::Vec2 offset{90, 0};  // canvas units from the arrow's place on screen
  bool follow_arrow = true;  // off: the label stays where the layout puts it
  // Shown only while this object is (the driving controls: not in cut scenes); none: always.
  zr::Handle<zr::Object> shown_with;

  // The shown distance in metres, or none while there is nothing to show.
  std::optional<int> metres() const { return shown_; }

  void late_update() override;

 private:
  // Moves the label beside the arrow's place on screen; false when the arrow is not in sight.
  bool place_beside(zr::Vec3 arrow_at);
  std::optional<int> shown_;
  bool styled_ = false;  // the label's own size and colour, read once
  float own_size_ = 0;
  zr::Color own_color_{1, 1, 1, 1};
};

}  // namespace zorvo
