#pragma once
// Door sounds for boarding animations: opening switches the door's audio source on,
// closing shows the closing-door object (which plays its own sound).
#include "platform/core/component.h"

namespace zorvo {

class door_sound : public zr::Component {
 public:
  ZR_COMPONENT(door_sound);
  static void describe(zr::ClassBuilder<door_sound>& c);

  zr::Handle<zr::Object> closedoor;

  void door_open();
  void door_close();
};

}  // namespace zorvo
