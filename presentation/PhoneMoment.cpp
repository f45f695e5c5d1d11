/*
 * Mirrors the ring's visibility onto the card and the note every frame, and hides or restores the
 * panels in Over when the ring starts or ends. Only panels that were showing are remembered, so
 * one already hidden stays hidden afterwards.
 */
#include "presentation/PhoneMoment.h"

namespace zorvo {

namespace {
bool shown(const zr::Handle<zr::Object>& o) {
  const zr::Object* p = o.get();
  return p && p->active();
}
void show(const zr::Handle<zr::Object>& o, bool on) {
  zr::Object* p = o.get();
  if (p && p->active_self() != on) p->set_active(on);
}
}  // namespace

void PhoneMoment::describe(zr::ClassBuilder<PhoneMoment>& c) {
  c.field("Ring", &PhoneMoment::Ring)
      .field("Call", &PhoneMoment::Call)
      .field("Card", &PhoneMoment::Card)
      .field("TimerNote", &PhoneMoment::TimerNote)
      .field("Over", &PhoneMoment::Over);
}

void PhoneMoment::late_update() {
  const bool ringing = shown(Ring);
  show(Card, ringing);
  show(TimerNote, ringing || shown(Call));
  // Over is handled only on a change, so a panel switched on mid-ring is left up.
  if (ringing == ringing_) return;
  ringing_ = ringing;
  if (ringing) {
    for (const auto& o : Over)
      if (shown(o)) {
        put_away_.push_back(o);
        show(o, false);
      }
  } else {
    for (const auto& o : put_away_) show(o, true);
    put_away_.clear();
  }
}

}  // namespace zorvo
