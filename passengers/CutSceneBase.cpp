/*
 * These are the steps that the timetables run and the ending they share. A step whose handle is
 * empty, or whose object lacks the animator, mover or audio source, does nothing, so a scene may
 * leave unused fields unset. A scene ends either when its timetable reaches `hand_over` or through
 * `Skip`, which cancels the timetable and calls `hand_over` itself.
 */
#include "passengers/CutSceneBase.h"

#include "gameplay/Zorvo_GameManager.h"
#include "gameplay/fare_session.h"
#include "passengers/CallSkip.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/nav/waypoint_mover.h"

namespace zorvo {

void CutSceneBase::on(const zr::Handle<zr::Object>& o) {
  if (zr::Object* p = o.get()) p->set_active(true);
}

void CutSceneBase::off(const zr::Handle<zr::Object>& o) {
  if (zr::Object* p = o.get()) p->set_active(false);
}

namespace {
// Looks on the object itself and not its children, so a scene's handle must name the very object
// that carries the Animator.
zr::Animator* animator(const zr::Handle<zr::Object>& o) {
  zr::Object* p = o.get();
  return p ? p->get<zr::Animator>() : nullptr;
}
zr::WaypointMover* mover(const zr::Handle<zr::Object>& o) {
  zr::Object* p = o.get();
  return p ? p->get<zr::WaypointMover>() : nullptr;
}
}  // namespace

void CutSceneBase::set_bool(const zr::Handle<zr::Object>& o, const char* name, bool v) {
  if (zr::Animator* a = animator(o)) a->set_bool(name, v);
}

void CutSceneBase::set_int(const zr::Handle<zr::Object>& o, const char* name, int v) {
  if (zr::Animator* a = animator(o)) a->set_integer(name, v);
}

void CutSceneBase::set_float(const zr::Handle<zr::Object>& o, const char* name, float v) {
  if (zr::Animator* a = animator(o)) a->set_float(name, v);
}

void CutSceneBase::pause(const zr::Handle<zr::Object>& o, float t) {
  if (zr::WaypointMover* m = mover(o)) m->pause(t);
}

void CutSceneBase::start_route(const zr::Handle<zr::Object>& o) {
  if (zr::WaypointMover* m = mover(o)) m->start_move();
}

// The pause comes after the start so that it holds the route just begun.
void CutSceneBase::set_off(const zr::Handle<zr::Object>& o) {
  if (zr::WaypointMover* m = mover(o)) {
    m->start_move();
    m->pause(1);
  }
}

void CutSceneBase::ring() {
  if (zr::Object* o = audiosource.get())
    if (auto* s = o->get<zr::AudioSource>()) s->play();
}

void CutSceneBase::ring_stop() {
  if (zr::Object* o = audiosource.get())
    if (auto* s = o->get<zr::AudioSource>()) s->stop();
}

void CutSceneBase::texts_off() {
  off(PassangerText);
  off(DriverText);
}

void CutSceneBase::attend_log() { zr::log_line("Yolo attend wait"); }

// The flag goes up first, so a `Skip` during the fade returns at once. This method does not test
// the flag itself: a scene must let just one timetable run to its hand-over. Without a manager the
// fade shows but no level start follows.
void CutSceneBase::hand_over() {
  handed_over_ = true;
  CallSkip::note_heard();
  off(SkipButton);
  on(fadeInOut);
  if (Zorvo_GameManager* m = FareSession::of(engine()).manager()) m->ActiveControls(1);
}

void CutSceneBase::Skip() {
  if (handed_over_) return;
  // Routines stop before anything is switched off, or a pending step could show a caption again or
  // hand over a second time. In `CutScene7`, a skip at second 5 cancels the driver's line due at
  // 14 and the hand-over due at 28.
  stop_all_routines();
  ring_stop();
  off(CallButton);
  texts_off();
  off(PassangerCamera);
  off(DriverCamera);
  off(DefaultCamera);
  hand_over();
}

}  // namespace zorvo
