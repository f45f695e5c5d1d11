#pragma once
// Puts a lost rickshaw back on the road. The reset control and the R key call Reset: the
// level's own ResetPosition behind a short fade. On its own, every frame, it watches the
// player's vehicle and rescues it when it has left the drivable world (below `lowest`,
// or further than `bounds_margin` outside the outermost street), has lain tipped over for
// `tipped_seconds`, or has stood wedged (against a wall, up a kerb) with the gas held for
// `stuck_seconds`: back on the lane nearest to where it last drove well, a little behind
// that spot, facing along the lane, upright and at rest, behind the same fade.
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace zr {
class Image;
class RoadGraph;
}  // namespace zr

namespace zorvo {

class Rescue : public zr::Component {
 public:
  ZR_COMPONENT(Rescue);
  zr::Handle<zr::Object> button;  // the on-screen reset control: shown while the driving controls are
  zr::Handle<zr::Object> controls;  // the driving controls it follows; unset: always shown
  zr::Handle<zr::Image> fade;     // full-screen black image, transparent between rescues
  float lowest = -6.0f;           // m: below this the vehicle has fallen out of the world
  float bounds_margin = 40.0f;    // m outside the streets' extent
  float tipped_seconds = 3.0f;    // s lying tipped before it is put back
  float tipped_up = 0.4f;         // the body's up axis below this height (about 66 deg) is tipped
  float stuck_seconds = 3.0f;     // s of gas held while it moves less than stuck_metres
  float stuck_metres = 1.0f;
  float fade_seconds = 0.25f;     // s to black, and as long back
  float behind = 3.0f;            // m back along the lane from the last good spot

  // State, readable from the console.
  int32_t rescues = 0;            // automatic rescues so far
  int32_t resets = 0;             // resets asked for by the player
  float tipped_for = 0;           // s the vehicle has lain tipped
  float stuck_for = 0;            // s the gas has been held with the vehicle standing
  std::string last_reason;        // "fell", "outside", "tipped", "stuck", "reset"

  static void describe(zr::ClassBuilder<Rescue>& c);

  // The reset control and key: the level's ResetPosition behind the fade.
  void Reset();
  // Puts the vehicle back on the road now (no fade); false without a vehicle.
  bool put_back_on_road();

  // True from a rescue's start until its fade has cleared.
  bool busy() const { return phase_ != Phase::Watching; }

  void update() override;

 private:
  enum class Phase { Watching, FadingOut, FadingIn };
  zr::Object* vehicle() const;
  std::string trouble(zr::Object& v, float dt);
  void remember(zr::Object& v, float dt);
  void set_fade(float alpha);
  bool bounds_known();
  bool gas_held() const;

  Phase phase_ = Phase::Watching;
  float fade_t_ = 0;
  bool pending_reset_ = false;  // a player's reset, not a road rescue, at full black
  zr::Vec3 good_{0}, good_before_{0}, good_forward_{0, 0, 1};
  zr::Vec3 stuck_at_{0};  // where it stood when the gas went on without moving it
  bool has_good_ = false;
  float good_clock_ = 0;
  bool bounds_ = false;
  zr::Vec2 min_{0}, max_{0};
};

}  // namespace zorvo
