#pragma once
// A progress bar for the scene being loaded in the background: its `fill` image's fill
// amount follows the real progress of the load that this scene's splash or loader started.
// Hidden (`bar` inactive) until a load is under way.
#include "platform/core/component.h"

namespace zr {
class Image;
class Text;
}  // namespace zr

namespace zorvo {

class LoadingBar : public zr::Component {
 public:
  ZR_COMPONENT(LoadingBar);
  zr::Handle<zr::Object> bar;    // the whole bar, shown once loading starts
  zr::Handle<zr::Image> fill;    // horizontal fill image
  zr::Handle<zr::Text> percent;  // optional "42%"
  static void describe(zr::ClassBuilder<LoadingBar>& c);

  void start() override;
  // After routines, so a load started this frame shows in this frame.
  void late_update() override;

 private:
  zr::Handle<zr::Component> source_handle_;
};

}  // namespace zorvo
