/*
 * Sets up, pays and scores stunt courses by StuntLevelCount, which indexes both the records and
 * the course objects. start switches off the help, description and time objects, settles the
 * level, then shows the course and its intro. As the mode has no countdown, its stars are judged
 * by driving seconds against the record's par times.
 */
#include "gameplay/modes/stunt_mode.h"

#include <string>

#include "gameplay/SaveKeys.h"
#include "gameplay/Zorvo_GameManager.h"
#include "gameplay/Zorvo_GamePannels.h"
#include "gameplay/fare_queries.h"
#include "gameplay/level_results.h"
#include "gameplay/record_lists.h"
#include "platform/core/log.h"

namespace zorvo {

void StuntMode::start(Zorvo_GameManager& m) const {
  set_active(m.help, false);
  set_active(m.DescriptionPannel, false);
  set_active(m.time, false);
  zr::log_line(std::to_string(m.ModeCount));
  m.StuntLevelCount = save::current_level2();
  if (!element(m._stuntmode, m.StuntLevelCount)) {
    zr::log_line("CurrentLevel2 " + std::to_string(m.StuntLevelCount) +
                 " has no stunt record here; stunt level 0 is used");
    // Only the manager's counter falls back; stunt_intro below still receives the saved number.
    m.StuntLevelCount = 0;
  }
  m.find_player();
  set_active(m.VehicleCamera, true);
  // LevelsStunt is a separate list from _stuntmode and may be shorter; object_at then gives
  // nullptr and no course is switched on.
  if (zr::Object* course = object_at(m.LevelsStunt, m.StuntLevelCount)) course->set_active(true);
  m.stunt_intro(save::current_level2());
}

void StuntMode::pay(const Zorvo_GameManager& m, const Zorvo_GamePannels& p) const {
  pay_for_level(keys::LevelLock2, m.StuntLevelCount, p.StuntLevelCount);
}

// A saved 7 becomes 8, while 8 becomes 9 and is written back as 0.
void StuntMode::advance_level() const { advance(keys::CurrentLevel2); }

std::string_view StuntMode::lock_key() const { return keys::LevelLock2; }

int32_t StuntMode::saved_level() const { return save::current_level2(); }

int32_t StuntMode::level(const Zorvo_GameManager& m) const { return m.StuntLevelCount; }

namespace {
const std::vector<float>& par_of(const Zorvo_GameManager& m) {
  static const std::vector<float> none;
  const stuntmode* r = element(m._stuntmode, m.StuntLevelCount);
  return r ? r->ParTimes : none;
}
}  // namespace

int32_t StuntMode::stars(const Zorvo_GameManager& m, float seconds, float, float) const {
  return results::stunt_stars(seconds, par_of(m));
}

std::string StuntMode::star_bands(const Zorvo_GameManager& m) const { return results::stunt_bands(par_of(m)); }

}  // namespace zorvo
