/*
 * Plays a career level from the manager's current level record and keeps no state in the mode
 * itself. Once start has settled LevelCount, the fare steps read the record's lists at
 * PassangerCount: place_first_fare, then lay_drop_off after the pick-up, then
 * next_fare_or_complete, which raises the counter and turns to the manager for another fare or to
 * the panels for completion. Payment and level advance hand the career's own save keys to helpers
 * in the base class.
 */
#include "gameplay/modes/career_mode.h"

#include <string>

#include "gameplay/Operations.h"
#include "gameplay/SaveKeys.h"
#include "gameplay/Taxi_Handler.h"
#include "gameplay/Zorvo_GameManager.h"
#include "gameplay/Zorvo_GamePannels.h"
#include "gameplay/fare_queries.h"
#include "gameplay/fare_session.h"
#include "gameplay/level_results.h"
#include "gameplay/record_lists.h"
#include "platform/core/log.h"
#include "platform/ui/widgets.h"

namespace zorvo {

void CareerMode::start(Zorvo_GameManager& m) const {
  zr::log_line("0");
  m.LevelCount = save::current_level();
  // The fallback changes LevelCount only. The saved level keeps its value, and career_weather
  // below is still given that saved number.
  if (!m.current_level()) {
    zr::log_line("CurrentLevel " + std::to_string(m.LevelCount) + " has no level record here; level 0 is used");
    m.LevelCount = 0;
  }
  m.SkipScene();
  if (zr::Button* b = m.StartButton1.get()) b->object().set_active(true);
  set_active(m.VehicleCamera, true);
  set_active(m.distance, true);
  m.career_weather(save::current_level());
}

void CareerMode::place_first_fare(Zorvo_GameManager& m) const {
  LevelHandler* r = m.current_level();
  if (!r) return;
  // One index serves all the lists of the record, so entry f of each must belong to the same fare.
  // A list that is too short yields nullptr, and move_to then leaves the passenger where it is.
  const int32_t f = m.PassangerCount;
  m.spawn_vehicle(object_at(r->vehicleSpawnPoints, f));
  if (zr::Object* p = object_at(r->Passangers, f)) {
    p->set_active(true);
    move_to(p, object_at(r->PassangersSpawnPoint, f));
  }
  m.invoke(ops::pickPoint, 0);
  m.placed_ = true;
  m.find_player();
  m.point_arrow(object_at(r->PickPoint, f));
  m.describe_fare(element(r->LevelDescription, f));
}

void CareerMode::lay_drop_off(Zorvo_GameManager& m) const {
  LevelHandler* r = m.current_level();
  if (!r) return;
  const int32_t f = m.PassangerCount;
  zr::Object* drop = object_at(r->DropPoint, f);
  m.point_arrow(drop);
  m.copy_at(m.DropCollider.get(), drop);
  m.describe_fare(element(r->DropDescription, f));
}

// Leaves the vehicle where it is, unlike the first fare. PassangerCount is read as it stands, so
// it must have been raised before this runs.
void CareerMode::lay_next_fare(Zorvo_GameManager& m) const {
  LevelHandler* r = m.current_level();
  if (!r) return;
  const int32_t f = m.PassangerCount;
  if (zr::Object* p = object_at(r->Passangers, f)) {
    move_to(p, object_at(r->PassangersSpawnPoint, f));
    p->set_active(true);
  }
  m.describe_fare(element(r->LevelDescription, f));
  zr::Object* pick = object_at(r->PickPoint, f);
  m.point_arrow(pick);
  m.copy_at(m.PickCollider.get(), pick);
  if (pick) pick->set_active(true);
}

void CareerMode::describe_pick_up(Zorvo_GameManager& m) const {
  if (LevelHandler* r = m.current_level()) m.describe_fare(element(r->LevelDescription, m.PassangerCount));
}

void CareerMode::reset_vehicle(Zorvo_GameManager& m) const {
  if (LevelHandler* r = m.current_level()) move_to(m.Player.get(), object_at(r->vehicleSpawnPoints, m.PassangerCount));
}

zr::Object* CareerMode::passenger(const Zorvo_GameManager& m) const {
  const LevelHandler* r = m.current_level();
  return r ? fare_passenger(*r, m.PassangerCount) : nullptr;
}

zr::Routine CareerMode::drop_off(Taxi_Handler& taxi) const { return taxi.career_drop_off(); }

void CareerMode::next_fare_or_complete(Zorvo_GameManager& m) const {
  m.PassangerCount += 1;
  const LevelHandler* record = m.current_level();
  const size_t fares = record ? record->Passangers.size() : 0;
  // The raised counter is the number of fares served, if it began at 0: with three passengers, 1
  // and 2 lead to another fare and 3 completes the level.
  if (static_cast<size_t>(m.PassangerCount) == fares) {
    if (Zorvo_GamePannels* p = FareSession::of(m.engine()).panels()) p->Completed();
  } else {
    m.NextPassanger();
  }
}

float* CareerMode::clock(Zorvo_GameManager& m) const {
  LevelHandler* r = m.current_level();
  return r ? &r->Timer : nullptr;
}

// LevelCount counts from 0, while Levelcount is compared with the lock, which counts open levels
// from 1: with a lock of 3, only a Levelcount of 3 raises it to 4.
void CareerMode::pay(const Zorvo_GameManager& m, const Zorvo_GamePannels& p) const {
  pay_for_level(keys::LevelLock, m.LevelCount, p.Levelcount);
}

void CareerMode::advance_level() const { advance(keys::CurrentLevel); }

std::string_view CareerMode::lock_key() const { return keys::LevelLock; }

bool CareerMode::is_career_level(int32_t level) const { return save::current_level() == level; }

int32_t CareerMode::saved_level() const { return save::current_level(); }

int32_t CareerMode::level(const Zorvo_GameManager& m) const { return m.LevelCount; }

namespace {
const std::vector<float>& shares_of(const Zorvo_GameManager& m) {
  // Static because the function returns a reference, which must outlive the call even when the
  // level has no record.
  static const std::vector<float> none;
  const LevelHandler* r = element(m._levelHandler, m.LevelCount);
  return r ? r->StarShares : none;
}
}  // namespace

int32_t CareerMode::stars(const Zorvo_GameManager& m, float, float left, float given) const {
  return results::career_stars(left, given, shares_of(m));
}

std::string CareerMode::star_bands(const Zorvo_GameManager& m) const { return results::career_bands(shares_of(m)); }

}  // namespace zorvo
