#pragma once
// The passenger of a career or free-mode fare: waves the rickshaw down when it comes near,
// walks to the seat on the navmesh once the taxi handler has picked it, and takes the seat.
#include <string>

#include "gameplay/roles.h"

namespace zr {
class Animator;
class AudioSource;
class NavAgent;
}  // namespace zr

namespace zorvo {

class PassangerController : public FarePassenger {
 public:
  ZR_COMPONENT(PassangerController);
  static void describe(zr::ClassBuilder<PassangerController>& c);

 private:
  zr::Handle<zr::Animator> anim;

 public:
  float lookradius = 0;  // hails the rickshaw within this distance
  float Moveradius = 0;  // a picked passenger walks over within this distance
  zr::Handle<zr::Object> target;  // the rickshaw's seat point, taken at start
  zr::Handle<zr::NavAgent> agent;
  std::string Calltaxi;  // the hail sound
  zr::Handle<zr::Object> canvas;  // hidden once seated
  float offset = 0;      // agent base offset while riding on the seat
  zr::Handle<zr::AudioSource> audiosource;
  float distance = 0;    // to the seat point, this frame
  bool PickBool = false; // picked and walking; cleared on arrival
  bool Mirrorvalue = false;

 private:
  bool sound = false;    // the hail has played since the rickshaw last came near

 public:
  void on_enable() override;
  void start() override;
  void on_disable() override;
  void on_destroy() override;
  void update() override;

  // Onto the seat: parented to the seat point, then the seating sequence runs.
  // The taxi handler seats the session's passenger (the last one started or enabled).
  void ChildPoint() override;
  void mark_picked() override { PickBool = true; }
  zr::NavAgent* walk_agent() const override;
  // Turns to the seat about the vertical axis, easing in.
  void facetarget();

  bool hail_armed() const { return !sound; }

 private:
  zr::Routine Waiting();
  // The end of the boarding: onto the bench, sitting, wherever the walk ended.
  void take_the_bench();
};

}  // namespace zorvo
