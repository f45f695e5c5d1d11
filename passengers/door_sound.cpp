/*
 * Gives boarding animations two operations that only switch things on, an audio source and an
 * object; nothing here switches them off again.
 */
#include "passengers/door_sound.h"

#include "platform/audio/audio_source.h"

namespace zorvo {

void door_sound::describe(zr::ClassBuilder<door_sound>& c) {
  c.field("closedoor", &door_sound::closedoor);
  c.op("door_open", &door_sound::door_open).op("door_close", &door_sound::door_close);
}

void door_sound::door_open() {
  if (auto* src = object().get<zr::AudioSource>()) src->set_enabled(true);
}

void door_sound::door_close() {
  if (zr::Object* o = closedoor.get()) o->set_active(true);
}

}  // namespace zorvo
