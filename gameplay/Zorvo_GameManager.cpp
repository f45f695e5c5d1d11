/*
 * Runs a level from start-up to the end of its clock. Start-up reads the saved vehicle and mode
 * and hands over to the mode object, which decides what differs between modes; this class gives it
 * shared tools for copying vehicles and zones, setting the sky and describing a fare. Intros, the
 * clock's start and the phone panel are chained by delayed operations and routines. The counters
 * choose the records each step works on, so they must be right before a step runs. The time scale
 * is shared too: 2 at start-up, 1 in play and 0 while the phone panel waits.
 */
#include "gameplay/Zorvo_GameManager.h"

#include <cmath>

#include "gameplay/Operations.h"
#include "gameplay/SaveKeys.h"
#include "gameplay/Tags.h"
#include "gameplay/Zorvo_GamePannels.h"
#include "gameplay/fare_queries.h"
#include "gameplay/fare_session.h"
#include "gameplay/record_lists.h"
#include "gameplay/roles.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/render_settings.h"
#include "platform/ui/widgets.h"

namespace zorvo {

std::string whole_number_text(float value) {
  // 2.5 gives "3" and -0.4 gives "0", so a clock that ends slightly below zero does not show a
  // minus sign.
  const long long n = std::llround(static_cast<double>(value));  // half away from zero
  return std::to_string(n == 0 ? 0 : n);
}

void Zorvo_GameManager::describe(zr::ClassBuilder<Zorvo_GameManager>& c) {
  using M = Zorvo_GameManager;
  c.field("Player", &M::Player)
      .field("distance", &M::distance)
      .field("Vehicles", &M::Vehicles)
      .field("_soundsList", &M::_soundsList)
      .field("_mainSource", &M::_mainSource)
      .field("PickCollider", &M::PickCollider)
      .field("fuel", &M::fuel)
      .field("rain", &M::rain)
      .field("snow", &M::snow)
      .field("DropCollider", &M::DropCollider)
      .field("cutscene", &M::cutscene)
      .field("cutscene_", &M::cutscene_)
      .field("time", &M::time)
      .field("startauto", &M::startauto)
      .field("help", &M::help)
      .field("SkyboxMAt", &M::SkyboxMAt)
      .field("DescriptionPannel", &M::DescriptionPannel)
      .field("Descriptiontext", &M::Descriptiontext)
      .field("VehicleCamera", &M::VehicleCamera)
      .field("StartButton", &M::StartButton)
      .field("StartButton1", &M::StartButton1)
      .field("start_btn", &M::start_btn)
      .field("ScenePrefebs", &M::ScenePrefebs)
      .field("VehicleControls", &M::VehicleControls)
      .field("gas", &M::gas)
      .field("brake", &M::brake)
      .field("music", &M::music)
      .field("DragValue", &M::DragValue)
      .field("feulpanel", &M::feulpanel)
      .field("cutscene1", &M::cutscene1)
      .field("cutscene2", &M::cutscene2)
      .field("_levelHandler", &M::_levelHandler)
      .field("_freeModeLevelHandlers", &M::_freeModeLevelHandlers)
      .field("TimeCount", &M::TimeCount)
      .field("PassangerCount", &M::PassangerCount)
      .field("VehiclesCount", &M::VehiclesCount)
      .field("LevelCount", &M::LevelCount)
      .field("LevelCount1", &M::LevelCount1)
      .field("ModeCount", &M::ModeCount)
      .field("FreeModeCount", &M::FreeModeCount)
      .field("NewLevelcoun", &M::NewLevelcoun)
      .field("refilll", &M::refilll)
      .field("lowfuel", &M::lowfuel)
      .field("Phonebtn", &M::Phonebtn)
      .field("clientcall", &M::clientcall)
      .field("_stuntmode", &M::_stuntmode)
      .field("LevelsStunt", &M::LevelsStunt)
      .field("StartPoints", &M::StartPoints)
      .field("StuntLevelCount", &M::StuntLevelCount)
      .field("VehiclePosition", &M::VehiclePosition);
  // Delayed calls in this class use the same ops:: constants as the registrations here, so the two
  // names cannot drift apart.
  c.op("SkipScene", &M::SkipScene)
      .op("ActiveControls", &M::ActiveControls)
      .op("StartTimer", &M::StartTimer)
      .op("StartTimer_2", &M::StartTimer_2)
      .op(ops::Cut_Scene_Off2, &M::Cut_Scene_Off2)
      .op(ops::Cut_Scene_Off3, &M::Cut_Scene_Off3)
      .op(ops::Cut_Scene_Off, &M::Cut_Scene_Off)
      .op("client1", &M::client1)
      .op("on", &M::on)
      .op("off", &M::off)
      .op("MUSIC", &M::MUSIC)
      .op(ops::phone, &M::phone)
      .op(ops::thumb, &M::thumb)
      .op("GamePlay", &M::GamePlay)
      .op(ops::pickPoint, &M::pickPoint)
      .op(ops::pickPoint2, &M::pickPoint2)
      .op("DropPassanger", &M::DropPassanger)
      .op("NextPassanger", &M::NextPassanger)
      .op("HelpPannel", &M::HelpPannel)
      .op("ResetPosition", &M::ResetPosition)
      .op("CallPick", &M::CallPick)
      .op("PickPassanger", &M::PickPassanger)
      .op("freeModeGamePlay", &M::freeModeGamePlay);
}

Zorvo_GameManager* Zorvo_GameManager::Instance() {
  FareSession* s = FareSession::current();
  return s ? s->manager() : nullptr;
}

// Leaving uses find() and a null test where joining uses of(), so the manager can be switched off
// or destroyed after the session has gone.
void Zorvo_GameManager::on_enable() { FareSession::of(engine()).join(*this); }
void Zorvo_GameManager::on_disable() { if (FareSession* s = FareSession::find(engine())) s->leave(*this); }
void Zorvo_GameManager::on_destroy() { if (FareSession* s = FareSession::find(engine())) s->leave(*this); }

// The result can be null, which the callers in this class take to mean there is nothing to place.
LevelHandler* Zorvo_GameManager::current_level() { return element(_levelHandler, LevelCount); }

FreeModeLevelHandler* Zorvo_GameManager::current_free_fare() { return element(_freeModeLevelHandlers, FreeModeCount); }

const LevelHandler* Zorvo_GameManager::current_level() const { return element(_levelHandler, LevelCount); }

const FreeModeLevelHandler* Zorvo_GameManager::current_free_fare() const {
  return element(_freeModeLevelHandlers, FreeModeCount);
}

void Zorvo_GameManager::find_player() { Player = player_vehicle(engine()); }

// ---- level start ---------------------------------------------------------------------

void Zorvo_GameManager::start() { level_start(); }

void Zorvo_GameManager::level_start() {
  // Double speed lasts until a later step, such as GamePlay, sets it back to 1.
  engine().set_time_scale(2);
  VehiclesCount = save::selected_vehicle();
  ModeCount = save::mode();
  // A saved number the scene has no record for plays record 0; the key stays as it is.
  if (!object_at(Vehicles, VehiclesCount)) {
    zr::log_line("SelectedWeapon " + std::to_string(VehiclesCount) + " has no vehicle template here; vehicle 0 is used");
    VehiclesCount = 0;
  }

  // Like the other saved numbers, a mode the game does not have plays record 0.
  if (!GameMode::exists(ModeCount)) {
    zr::log_line("Mode " + std::to_string(ModeCount) + " is not a game mode; mode 0 is used");
    // mode() still answers for an unknown number, so the number of the mode it gives is written
    // back and ModeCount agrees with what is played.
    ModeCount = mode().number();
  }

  // Last, because the mode works with this manager and needs both counters already corrected.
  mode().start(*this);
}

void Zorvo_GameManager::set_sky(size_t index) {
  // An index past the end of the list leaves the sky as it is.
  if (index < SkyboxMAt.size()) zr::set_sky(engine(), SkyboxMAt[index]);
}

// Rows tested in order; a level matching none keeps the scene's own sky and weather.
void Zorvo_GameManager::career_weather(int32_t level) {
  if (level == 0 || level == 5) {
    set_sky(3);
    set_active(rain, true);
  } else if (level == 1 || level == 6) {
    set_sky(0);
  } else if (level == 2 || level == 7) {
    set_sky(2);
  } else if (level == 3 || level == 8) {
    set_sky(3);
    set_active(rain, true);
  } else if (level == 4 || level == 9) {
    set_sky(4);
    set_active(snow, true);
  }
}

// A stunt level matching no row gets no intro, and so no vehicle and no start button.
void Zorvo_GameManager::stunt_intro(int32_t level) {
  // The delayed call must match the list position, as Cut_Scene_Off2 hides entry 0. It is queued
  // even when the list has no such entry, so the vehicle still arrives.
  auto long_intro = [&] {
    if (zr::Object* o = object_at(cutscene_, 0)) o->set_active(true);
    invoke(ops::Cut_Scene_Off2, 11.5f);
  };
  // Entry 1 goes with Cut_Scene_Off3 in the same way.
  auto short_intro = [&] {
    if (zr::Object* o = object_at(cutscene_, 1)) o->set_active(true);
    invoke(ops::Cut_Scene_Off3, 5.0f);
  };
  // The weather differs from the career table: level 6 here plays the short intro with sky 0 and
  // rain, while career level 6 has sky 0 and stays dry.
  if (level == 0 || level == 5) {
    long_intro();
    set_sky(3);
    set_active(rain, true);
  } else if (level == 1 || level == 6) {
    short_intro();
    set_sky(0);
    set_active(rain, true);
  } else if (level == 2 || level == 7) {
    long_intro();
    set_sky(2);
  } else if (level == 3 || level == 8) {
    short_intro();
    set_sky(3);
    set_active(rain, true);
  } else if (level == 4 || level == 9) {
    long_intro();
    set_sky(4);
    set_active(snow, true);
  }
}

// Ends the intro early. Stopping the routines also cancels a StartScene that is still waiting,
// which would otherwise run GamePlay again later.
void Zorvo_GameManager::SkipScene() {
  set_active(distance, true);
  set_active(VehicleCamera, true);
  GamePlay();
  // Also stops the instruction routine GamePlay just started; the delayed pick-up stays.
  stop_all_routines();
  engine().set_time_scale(1);
}

void Zorvo_GameManager::ActiveControls(float newtime) { start_routine(StartScene(newtime)); }

zr::Routine Zorvo_GameManager::StartScene(float newtime) {
  // Counted in game time: at the start-up speed of 2, a wait of 10 lasts 5 real seconds.
  co_await zr::wait_seconds(newtime);
  set_active(VehicleCamera, true);
  set_active(StartButton, true);
  // A level without its own scenery set shows none and the start goes on.
  if (zr::Object* set = object_at(ScenePrefebs, LevelCount)) set->set_active(true);
  GamePlay();
}

// The button is switched off first so a second press cannot queue the two calls again. The clock
// and controls start after 1 s and the phone panel freezes the game at 5 s, which leaves about 4 s
// of driving between them.
void Zorvo_GameManager::StartTimer() {
  if (zr::Button* b = StartButton1.get()) b->interactable = false;
  invoke(ops::phone, 5.0f);
  invoke(ops::thumb, 1.0f);
}

// The start without a phone call: only thumb is queued, so nothing freezes the game afterwards.
void Zorvo_GameManager::StartTimer_2() {
  set_active(start_btn, false);
  set_active(startauto, true);
  invoke(ops::thumb, 1.0f);
}

void Zorvo_GameManager::thumb() {
  // update does nothing until this is set, so no level time is lost during intros or before the
  // start button.
  TimeCount = true;
  set_active(VehicleControls, true);
  set_active(music, true);
  set_active(StartButton, false);
  set_active(fuel, true);
}

// Freezes the game with the panel up; client2 sets the speed back to 1 when the call ends.
void Zorvo_GameManager::phone() {
  set_active(Phonebtn, true);
  engine().set_time_scale(0);
}

void Zorvo_GameManager::client1() { start_routine(client2()); }

zr::Routine Zorvo_GameManager::client2() {
  // A wait in game time would never end here, since the time scale is 0.
  co_await zr::wait_real(3.3);  // the call runs while the game is frozen
  set_active(clientcall, false);
  set_active(music, true);
  engine().set_time_scale(1);
}

// Hides the given intro, shows the second scene and brings in the vehicle while that plays; 6 s
// later Cut_Scene_Off hands over to the vehicle camera. A level without a record passes a null
// place, and then no vehicle is made.
void Zorvo_GameManager::end_stunt_intro(size_t intro) {
  if (zr::Object* o = object_at(cutscene_, static_cast<int32_t>(intro))) o->set_active(false);
  set_active(cutscene, true);
  const stuntmode* level = element(_stuntmode, StuntLevelCount);
  spawn_vehicle(level ? level->VehicleSpawnPoint.get() : nullptr);
  invoke(ops::Cut_Scene_Off, 6.0f);
}

void Zorvo_GameManager::Cut_Scene_Off2() {
  cutscene1 = true;
  // The number is the position in cutscene_ that the long intro switched on.
  end_stunt_intro(0);
}

void Zorvo_GameManager::Cut_Scene_Off3() {
  cutscene2 = true;
  end_stunt_intro(1);
}

void Zorvo_GameManager::Cut_Scene_Off() {
  set_active(VehicleCamera, true);
  set_active(cutscene, false);
  // StartTimer_2 hides this button again when it starts the level.
  set_active(start_btn, true);
}

void Zorvo_GameManager::on() {
  if (zr::AudioSource* s = _mainSource.get()) s->set_enabled(true);
}

void Zorvo_GameManager::off() {
  if (zr::AudioSource* s = _mainSource.get()) s->set_enabled(false);
}

void Zorvo_GameManager::MUSIC() {
  zr::AudioSource* s = _mainSource.get();
  if (!s || _soundsList.empty()) return;
  // The range runs from the first to the last index, 0 to 2 for three clips. The empty list has
  // already been turned away, as its last index would be -1.
  const int32_t last = static_cast<int32_t>(_soundsList.size()) - 1;
  s->clip = _soundsList[static_cast<size_t>(random_.range_int(0, last))];
  s->play();
}

// ---- job cycle -------------------------------------------------------------------------

zr::Object* Zorvo_GameManager::vehicle_template() const { return object_at(Vehicles, VehiclesCount); }

// Makes a new object from the template at the position and rotation of the place. Either may be
// null, and then nothing is made, so callers can pass lookups straight through.
void Zorvo_GameManager::copy_at(const zr::Object* tpl, const zr::Object* at) {
  if (tpl && at) engine().instantiate(*tpl, at->position(), at->rotation());
}

void Zorvo_GameManager::spawn_vehicle(const zr::Object* at) { copy_at(vehicle_template(), at); }

// Works on the stored Player handle, so find_player has to run first; with no vehicle, or no arrow
// among its children, nothing changes.
void Zorvo_GameManager::point_arrow(zr::Object* place) {
  zr::Object* vehicle = Player.get();
  if (!vehicle) return;
  if (GuidanceArrow* arrow = vehicle->get_in_children<GuidanceArrow>()) arrow->point_at(place);
}

// A null text keeps the description already on the label.
void Zorvo_GameManager::describe_fare(const std::string* text) {
  if (zr::Text* label = Descriptiontext.get(); label && text) label->text = *text;
}

void Zorvo_GameManager::GamePlay() {
  engine().set_time_scale(1);
  // Start-up already placed the level; a cut scene's hand-over runs this again, and placing
  // twice would bring a second vehicle, a second pick-up zone and a second boarding. The
  // instruction still opens on the hand-over: it is the first the player sees of the fare.
  if (!placed_) mode().place_first_fare(*this);
  start_routine(LevelDescription());
  set_active(DragValue, true);
}

// Two counters choose the place: LevelCount the record and PassangerCount the point within it.
void Zorvo_GameManager::pickPoint() {
  if (LevelHandler* r = current_level()) copy_at(PickCollider.get(), object_at(r->PickPoint, PassangerCount));
}

// A free-mode record holds a single pick-up point, so FreeModeCount alone decides.
void Zorvo_GameManager::pickPoint2() {
  if (FreeModeLevelHandler* r = current_free_fare()) copy_at(PickCollider.get(), r->PickPoint.get());
}

void Zorvo_GameManager::DropPassanger() {
  // The mode goes first. The panel opens a second later, by which time the new fare's text can be
  // in place.
  mode().lay_drop_off(*this);
  start_routine(LevelDescription());
}

void Zorvo_GameManager::NextPassanger() {
  mode().lay_next_fare(*this);
  start_routine(LevelDescription());
}

// The pick-up instruction, even while a passenger is aboard.
void Zorvo_GameManager::HelpPannel() {
  mode().describe_pick_up(*this);
  start_routine(LevelDescription());
}

// Each call runs on its own: an earlier routine may hide the panel a later one showed.
zr::Routine Zorvo_GameManager::LevelDescription() {
  // With calls at 0 s and 5 s, the first opens the panel at 1 s and closes it at 13 s, although
  // the second would have kept it up until 18 s.
  co_await zr::wait_seconds(1);
  set_active(DescriptionPannel, true);
  co_await zr::wait_seconds(12);
  set_active(DescriptionPannel, false);
}

void Zorvo_GameManager::ResetPosition() {
  // Looks the vehicle up afresh and does not rely on the Player handle.
  zr::Object* found = player_vehicle(engine());
  zr::Rigidbody* body = found ? found->get<zr::Rigidbody>() : nullptr;
  // Held while the mode moves it, so physics does not act on the body halfway through. The mode is
  // called even when no body was found.
  if (body) body->set_kinematic(true);
  mode().reset_vehicle(*this);
  if (body) body->set_kinematic(false);
}

void Zorvo_GameManager::CallPick() {
  if (CallingDriver* driver = CallingDriver::instance.get()) driver->waitforcall();
}

// ---- level timer ------------------------------------------------------------------------

void Zorvo_GameManager::update() {
  if (!TimeCount) return;
  // The mode returns a pointer to the seconds it wants counted, and run_timer changes them in
  // place. Null means this mode has no clock to run.
  if (float* seconds_left = mode().clock(*this)) run_timer(*seconds_left);
}

void Zorvo_GameManager::run_timer(float& seconds_left) {
  seconds_left -= engine().delta_time();
  // Shown before the test so the last value reaches the screen: 0.01 s left and a frame of 0.016 s
  // give -0.006, shown as "0".
  show_timer(seconds_left);
  if (seconds_left <= 0) {
    if (Zorvo_GamePannels* panels = FareSession::of(engine()).panels()) panels->GameFail();
    // Stops the clock, or GameFail would be called again on every following frame.
    TimeCount = false;
  }
}

void Zorvo_GameManager::show_timer(float seconds_left) {
  Zorvo_GamePannels* panels = FareSession::of(engine()).panels();
  // With no panels or no timer label the time still counts down, only unseen.
  if (zr::Text* label = panels ? panels->Timer.get() : nullptr) label->text = whole_number_text(seconds_left);
}

}  // namespace zorvo
