/*
 * Runs an endless round of fares in which FreeModeCount picks a record and that record holds the
 * places, passenger, texts and time of a single fare, so no per-fare lists are indexed. Placing,
 * picking up and dropping off work on the same record until next_fare_or_complete moves the
 * counter and calls the manager's NextPassanger. Without a record the fare steps return and change
 * nothing.
 */
#include "gameplay/modes/free_mode.h"

#include <string>

#include "gameplay/Operations.h"
#include "gameplay/SaveKeys.h"
#include "gameplay/Taxi_Handler.h"
#include "gameplay/Zorvo_GameManager.h"
#include "gameplay/fare_queries.h"
#include "gameplay/record_lists.h"
#include "platform/core/log.h"
#include "platform/ui/widgets.h"

namespace zorvo {

void FreeMode::start(Zorvo_GameManager& m) const {
  zr::log_line("1");
  m.LevelCount1 = save::read(keys::CurrentLevel1);
  // The check and the fallback concern FreeModeCount, not the LevelCount1 just read from the save.
  if (!m.current_free_fare()) {
    zr::log_line("FreeModeCount " + std::to_string(m.FreeModeCount) + " has no free-mode record here; record 0 is used");
    m.FreeModeCount = 0;
  }
  m.SkipScene();
  if (zr::Button* b = m.StartButton1.get()) b->object().set_active(true);
  set_active(m.VehicleCamera, true);
  set_active(m.distance, true);
  m.set_sky(1);
}

void FreeMode::place_first_fare(Zorvo_GameManager& m) const {
  FreeModeLevelHandler* r = m.current_free_fare();
  if (!r) return;
  m.spawn_vehicle(r->VehicleSpawnPoint.get());
  move_to(r->Passanger.get(), r->PassangerSpawnPoint.get());
  m.invoke(ops::pickPoint2, 0);
  m.placed_ = true;
  m.describe_fare(&r->PickDescription);
  m.find_player();
  m.point_arrow(r->PickPoint.get());
  set_active(r->Passanger, true);
}

void FreeMode::lay_drop_off(Zorvo_GameManager& m) const {
  FreeModeLevelHandler* r = m.current_free_fare();
  if (!r) return;
  m.copy_at(m.DropCollider.get(), r->DropPoint.get());
  m.point_arrow(r->DropPoint.get());
  m.describe_fare(&r->DropDescription);
}

void FreeMode::lay_next_fare(Zorvo_GameManager& m) const {
  FreeModeLevelHandler* r = m.current_free_fare();
  if (!r) return;
  move_to(r->Passanger.get(), r->PassangerSpawnPoint.get());
  m.copy_at(m.PickCollider.get(), r->PickPoint.get());
  set_active(r->Passanger, true);
  m.point_arrow(r->PickPoint.get());
  m.describe_fare(&r->PickDescription);
}

void FreeMode::describe_pick_up(Zorvo_GameManager& m) const {
  if (FreeModeLevelHandler* r = m.current_free_fare()) m.describe_fare(&r->PickDescription);
}

void FreeMode::reset_vehicle(Zorvo_GameManager& m) const {
  if (FreeModeLevelHandler* r = m.current_free_fare()) move_to(m.Player.get(), r->VehicleSpawnPoint.get());
}

zr::Object* FreeMode::passenger(const Zorvo_GameManager& m) const {
  const FreeModeLevelHandler* r = m.current_free_fare();
  return r ? r->Passanger.get() : nullptr;
}

zr::Routine FreeMode::drop_off(Taxi_Handler& taxi) const { return taxi.free_drop_off(); }

// The ring starts over after its last record.
void FreeMode::next_fare_or_complete(Zorvo_GameManager& m) const {
  m.FreeModeCount += 1;
  // With four records the counter goes from 2 to 3, and the next step to 4 is turned back to 0.
  // The wrap has to come before NextPassanger, so that the next fare is looked up with an index
  // inside the list.
  if (static_cast<size_t>(m.FreeModeCount) >= m._freeModeLevelHandlers.size()) m.FreeModeCount = 0;
  m.NextPassanger();
}

// Points at the record's own Time, so counting down through it changes that record and leaves the
// clocks of the other fares alone.
float* FreeMode::clock(Zorvo_GameManager& m) const {
  FreeModeLevelHandler* r = m.current_free_fare();
  return r ? &r->Time : nullptr;
}

}  // namespace zorvo
