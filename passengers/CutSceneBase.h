#pragma once
// What the eight phone-call cut scenes share: the objects they switch, the small steps they
// are made of, a timetable player, the hand-over to the level start and the skip.
//
// A scene's timetable is a table of (wait in scaled seconds, step); the waits are the
// scene's own and run exactly as listed. Each class registers only the fields it uses, in
// its own order; the others stay empty.
#include <span>

#include "platform/core/component.h"

namespace zorvo {

class CutSceneBase : public zr::Component {
 public:
  zr::Handle<zr::Object> Driver;
  zr::Handle<zr::Object> Passanger;
  zr::Handle<zr::Object> Passanger1;
  zr::Handle<zr::Object> Riksha;
  zr::Handle<zr::Object> Boy;
  zr::Handle<zr::Object> FirstCamera;
  zr::Handle<zr::Object> DefaultCamera;
  zr::Handle<zr::Object> DriverCamera;
  zr::Handle<zr::Object> PassangerCamera;
  zr::Handle<zr::Object> CallButton;
  zr::Handle<zr::Object> DriverText;
  zr::Handle<zr::Object> PassangerText;
  zr::Handle<zr::Object> fadeInOut;
  zr::Handle<zr::Object> audiosource;
  // Our own: the "Skip" control, hidden at the hand-over.
  zr::Handle<zr::Object> SkipButton;

  template <class S>
  struct Step {
    float wait;
    void (*act)(S&);
  };

  // Jumps to the hand-over from wherever the scene is: ring and captions stop, the call
  // button and the scene's cameras go, the fade shows and the level start is called, once.
  void Skip();
  bool handed_over() const { return handed_over_; }

  // The captions, the fade and the sound every scene has, after its own actors and cameras.
  template <class S>
  static void describe_texts(zr::ClassBuilder<S>& c) {
    c.field("DriverText", &CutSceneBase::DriverText)
        .field("PassangerText", &CutSceneBase::PassangerText)
        .field("fadeInOut", &CutSceneBase::fadeInOut)
        .field("audiosource", &CutSceneBase::audiosource);
  }

  template <class S>
  static void describe_skip(zr::ClassBuilder<S>& c) {
    c.field("SkipButton", &CutSceneBase::SkipButton).op("Skip", &CutSceneBase::Skip);
  }

  // Runs a timetable: each wait, then its step.
  template <class S>
  zr::Routine play(std::span<const Step<S>> steps) {
    S& self = static_cast<S&>(*this);
    for (const Step<S>& s : steps) {
      co_await zr::wait_seconds(s.wait);
      s.act(self);
    }
  }

  // The steps timetables are made of.
  static void on(const zr::Handle<zr::Object>& o);
  static void off(const zr::Handle<zr::Object>& o);
  static void set_bool(const zr::Handle<zr::Object>& o, const char* name, bool v);
  static void set_int(const zr::Handle<zr::Object>& o, const char* name, int v);
  static void set_float(const zr::Handle<zr::Object>& o, const char* name, float v);
  // The actor's waypoint mover: halted for t scaled seconds (0: until started again).
  static void pause(const zr::Handle<zr::Object>& o, float t);
  // The route again from its first waypoint.
  static void start_route(const zr::Handle<zr::Object>& o);
  // The route again, setting off one second later.
  static void set_off(const zr::Handle<zr::Object>& o);
  void ring();
  void ring_stop();
  void caller_line() { on(PassangerText); }
  void driver_line() { on(DriverText); }
  void texts_off();
  static void attend_log();
  // The end of every scene: the fade, then the level start one scaled second later.
  void hand_over();

 private:
  bool handed_over_ = false;
};

}  // namespace zorvo
