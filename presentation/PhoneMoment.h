#pragma once
// The moment the phone rings, made unmistakable: the game stands frozen for the call, so
// while the ANSWER button shows, the world behind dims and a card in the middle shows the
// ringing phone, the caller and how to answer; and while the call holds the game (the
// ring, then the short call itself) a note under the timer says the countdown is stopped.
#include <vector>

#include "platform/core/component.h"

namespace zorvo {

class PhoneMoment : public zr::Component {
 public:
  ZR_COMPONENT(PhoneMoment);
  static void describe(zr::ClassBuilder<PhoneMoment>& c);

  zr::Handle<zr::Object> Ring;       // the ANSWER button, shown while the phone rings
  zr::Handle<zr::Object> Call;       // the call's own panel, shown while it is taken
  zr::Handle<zr::Object> Card;       // the dim and the card, shown with the ring
  zr::Handle<zr::Object> TimerNote;  // "stopped for the call", shown with the ring and the call
  // Panels drawn above the dim (they come later on the canvas): put away while it rings,
  // back afterwards as they were.
  std::vector<zr::Handle<zr::Object>> Over;

  // After the per-frame calls, so it sees what the ring and the answer switched this frame.
  void late_update() override;

 private:
  bool ringing_ = false;
  std::vector<zr::Handle<zr::Object>> put_away_;
};

}  // namespace zorvo
