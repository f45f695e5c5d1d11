#pragma once
// What the passengers reach of the rest of the game during a fare: the rickshaw's seat,
// the fade panel, the dummies (the current passenger, the controls and the pedals are the
// hub's fare queries). Every helper does nothing when the piece it needs is missing.
#include <cstddef>

#include "platform/core/object.h"

namespace zr {
class Animator;
class Engine;
}  // namespace zr

namespace zorvo {

class Taxi_Handler;

// The animator of a figure: on the object itself, else the first one below it.
zr::Animator* find_animator(const zr::Object& figure);
// The seat point of the taxi handler on the manager's player vehicle (on it or below it).
zr::Object* seat_point_of_player(zr::Engine& engine);
// Shows or hides the shared fade panel.
void set_fade_panel(zr::Engine& engine, bool on);
// Shows dummy rider i of the taxi handler.
void show_dummy(const Taxi_Handler& taxi, size_t i);
// Puts a seated figure on the bench: turned as the rickshaw's own rider (its first dummy)
// and moved so that its hips ("Body") are where the rider's are. Nothing happens when
// either has no "Body" or the rickshaw no dummy.
void seat_on_bench(const Taxi_Handler& taxi, zr::Object& figure);

}  // namespace zorvo
