#pragma once
// What the passengers reach of the rest of the game during a fare: the rickshaw's seat,
// the current passenger, the driving controls, the pedals, the fade panel, the dummies.
// Every helper does nothing when the piece it needs is missing from the scene.
#include <cstddef>

#include "platform/core/object.h"

namespace zr {
class Animator;
}

namespace zorvo {

class Taxi_Handler;
class Zorvo_GameManager;

// The animator of a figure: on the object itself, else the first one below it.
zr::Animator* find_animator(const zr::Object& figure);
// The seat point of the taxi handler on the manager's player vehicle (on it or below it).
zr::Object* seat_point_of_player();
// The passenger of the fare that the manager's counters name (mode 0 or 1), or nullptr.
zr::Object* current_passenger(const Zorvo_GameManager& m);
// "Reverse" on the driving controls' animator.
void set_controls_reverse(const Zorvo_GameManager& m, bool on);
// Lets go of both pedals, as if the player had lifted their thumbs.
void release_pedals(const Zorvo_GameManager& m);
// Shows or hides the shared fade panel.
void set_fade_panel(bool on);
// Shows dummy rider i of the taxi handler.
void show_dummy(const Taxi_Handler& taxi, size_t i);
// Hides the seated figure: the first renderer on or below the seat point's first child.
void hide_seated_figure(const zr::Object* seat);

}  // namespace zorvo
