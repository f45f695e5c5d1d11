#pragma once
// The hub's view of the subsystems' components that it (or another subsystem) holds, finds
// or calls: each role is an abstract component that exactly one subsystem class derives
// from. Code reaches that class through its role, so no folder includes another subsystem.
// A role used as a field type keeps the real class's name, which scene files and their
// errors show.
#include "platform/core/component.h"

namespace zr {
class Image;
class NavAgent;
}  // namespace zr

namespace zorvo {

// An on-screen driving button (world's PedalButton). The manager holds the gas and brake,
// the fare sequences let go of them, and a refuel fills the gauge of the last one created.
class Pedal : public zr::Component {
 public:
  static constexpr const char* kClassName = "PedalButton";

  bool pressing = false;
  // The game lifted the pedal while the player held it (boarding, drop-off): the held key
  // or thumb does nothing while the fare holds the rickshaw. Still held when the hold
  // ends, it drives on; let go by then, the HUD asks for a new press until there is one.
  bool let_go = false;
  bool held = false;  // a key or thumb is on the pedal, whatever the game did to it
  zr::Handle<zr::Image> fuelimage;
  static zr::Handle<Pedal> inst;  // the most recently created
};

// The guidance arrow on the player's vehicle (presentation's ArrowDirection).
class GuidanceArrow : public zr::Component {
 public:
  static constexpr const char* kClassName = "ArrowDirection";

  // The job cycle's current pick-up or drop-off place (none: hold still).
  virtual void point_at(zr::Object* place) = 0;
};

// A fare's passenger (passengers' PassangerController), as the taxi handler seats it.
class FarePassenger : public zr::Component {
 public:
  static constexpr const char* kClassName = "PassangerController";

  // Picked up: it walks over to the seat.
  virtual void mark_picked() = 0;
  // Onto the seat, and the seating sequence runs.
  virtual void ChildPoint() = 0;
  // The agent it walks with, if it has one.
  virtual zr::NavAgent* walk_agent() const = 0;
};

// The walking driver who takes the phone call (passengers' Drivercontroller).
class CallingDriver : public zr::Component {
 public:
  static constexpr const char* kClassName = "Drivercontroller";

  // The driver that started last.
  static zr::Handle<CallingDriver> instance;

  virtual void waitforcall() = 0;
};

// A pick-up marker laid out in the scene (world's ParkingTrigger), as its door-side walker
// hands back to it.
class PickupMarker : public zr::Component {
 public:
  static constexpr const char* kClassName = "ParkingTrigger";

  // The marker that started last.
  static zr::Handle<PickupMarker> instance;

  // The passenger has taken the seat.
  virtual void Wait() = 0;
  // The vehicle the marker froze, or nullptr.
  virtual zr::Object* followed_vehicle() const = 0;
};

// A door-side walker (passengers' startrun): a pick-up marker sets it walking.
class DoorWalker : public zr::Component {
 public:
  static constexpr const char* kClassName = "startrun";
};

// A waiting figure turned towards the rickshaw (presentation's LookAtRickshaw): a pick-up
// marker stops it.
class RickshawWatcher : public zr::Component {
 public:
  static constexpr const char* kClassName = "LookAtRickshaw";
};

}  // namespace zorvo
