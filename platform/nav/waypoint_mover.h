#pragma once
// Drives the NavAgent on its object along a list of waypoint objects, one after another
// (round again when `loop`). Operations by name:
//   StartMove       route from the first waypoint
//   Pause (float t) halt at once; t > 0 moves on by itself after t scaled seconds,
//                   0 waits for Resume or StartMove
//   Stop            end route-following and halt (a later Resume goes only as far as the
//                   waypoint it was heading for)
//   Resume          move again towards the current destination
// `reached[i]` is an event list fired each time the mover arrives at waypoint i, after it
// has turned towards the next one, so a call in it (Pause, StartMove, an animator change)
// has the last word. Scenes use it to cue actors along a path.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/events.h"

namespace zr {

class NavAgent;

class WaypointMover : public Component {
 public:
  ZR_COMPONENT(WaypointMover);
  static void describe(ClassBuilder<WaypointMover>& c);

  std::vector<Handle<Object>> waypoints;
  bool loop = false;
  float speed = 0;          // > 0: the agent's speed while following; 0 keeps the agent's own
  bool auto_start = true;   // start the route when the component starts
  std::vector<EventList> reached;  // by waypoint index; missing or empty entries do nothing

  void start_move();
  void pause(float seconds);
  void stop();
  void resume();

  bool following() const { return following_; }
  bool waiting() const { return waiting_; }
  int current_index() const { return index_; }

  void start() override;
  void update() override;

 private:
  NavAgent* agent();
  bool head_for(int index);  // false when no waypoint from index on can be reached
  void cancel_timer();
  Routine release_after(float seconds);

  Handle<NavAgent> agent_;
  bool warned_ = false;
  bool following_ = false;
  bool waiting_ = false;
  int index_ = 0;
  RoutineId timer_;
};

}  // namespace zr
