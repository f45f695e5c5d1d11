#pragma once
// The minimap in a HUD corner: the city's streets from the road graph, the petrol pumps, the
// guidance arrow's target (held on the map's edge when it is further away) and the rickshaw
// in the middle, the way it faces pointing up. Fills the MapView on its own object; the map
// is drawn with the rest of the HUD.
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace zr {
class MapView;
}

namespace zorvo {

class Minimap : public zr::Component {
 public:
  ZR_COMPONENT(Minimap);
  static void describe(zr::ClassBuilder<Minimap>& c);

  zr::Color street{0.78f, 0.8f, 0.84f, 1};
  zr::Color rickshaw{1, 0.86f, 0.1f, 1};
  zr::Color target{1, 0.48f, 0, 1};
  zr::Color pump{0.2f, 0.75f, 1, 1};
  // Drawn only while this object is (the driving controls: not in cut scenes); none: always.
  zr::Handle<zr::Object> shown_with;

  // State, for checks: the streets on the map (0 until the road graph was found).
  int32_t streets = 0;
  size_t street_count() const { return static_cast<size_t>(streets); }
  bool shows_target() const { return has_target_; }

  void late_update() override;

 private:
  bool fill_streets(zr::MapView& map);
  zr::Handle<zr::Object> player_;
  bool filled_ = false;
  size_t fixed_markers_ = 0;  // the pumps, at the front of the marker list
  bool has_target_ = false;
};

}  // namespace zorvo
