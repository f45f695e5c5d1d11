#pragma once
// The current fare as the hub's records name it, and the driving controls every fare
// sequence touches. Shared by the taxi handler and the passengers; each does nothing when
// the piece it needs is missing from the scene.
#include <cstdint>

#include "platform/core/object.h"

namespace zorvo {

struct LevelHandler;
class Zorvo_GameManager;

// Shows or hides a scene object, if it is still there.
inline void set_active(const zr::Handle<zr::Object>& o, bool on) {
  if (zr::Object* obj = o.get()) obj->set_active(on);
}

// Fare i's passenger of a career level, or nullptr past its list.
zr::Object* fare_passenger(const LevelHandler& level, int32_t fare);
// The passenger of the fare that the manager's counters name in the mode played, or nullptr.
zr::Object* current_passenger(const Zorvo_GameManager& m);
// "Reverse" on the driving controls' animator: set while a fare sequence holds the vehicle.
void set_controls_reverse(const Zorvo_GameManager& m, bool on);
// Lets go of both pedals, as if the player had lifted their thumbs.
void release_pedals(const Zorvo_GameManager& m);
// The end of a fare's hold on the rickshaw: a pedal the game let go of that is still held
// (key or thumb) is pressed again, so the rickshaw drives on.
void take_up_held_pedals(const Zorvo_GameManager& m);
// Shows or hides the seated figure (the seat point's first child) while a dummy rider sits
// in its place: the first mesh renderer and the first model renderer on or below it, so a
// figure drawn either way disappears.
void show_seated_figure(const zr::Object* seat, bool on);

}  // namespace zorvo
