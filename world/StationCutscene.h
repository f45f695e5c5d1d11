#pragma once
// A station's short service scene: while its object is shown (the station shows it when a
// vehicle drives in) it plays for `duration` scaled seconds and then fires `onEnd`, which
// the scene points at the station's clean. Every showing plays it again from the start and
// wakes the mechanic's animator, which the station's release switches off.
#include "platform/core/component.h"
#include "platform/core/events.h"

namespace zorvo {

class StationCutscene : public zr::Component {
 public:
  ZR_COMPONENT(StationCutscene);

  float duration = 5;            // scaled seconds
  zr::Handle<zr::Object> figure;  // the mechanic, whose animator plays while the scene does
  zr::EventList onEnd;  // fired once per showing, when it has played

  static void describe(zr::ClassBuilder<StationCutscene>& c);
  void on_enable() override;

 private:
  zr::Routine play();
};

}  // namespace zorvo
