/*
 * Describes a run from outside: the saved keys that go with it, a hash of its live state, the
 * vehicle's place while driving, how it ended and which level is stored. The functions keep
 * nothing between calls; they look up the manager and the panels each time and take the rest from
 * the save. state_hash also takes in the result of how_it_ended.
 */
#include "gameplay/run_state.h"

#include "gameplay/SaveKeys.h"
#include "gameplay/SettingsKeys.h"
#include "gameplay/Tags.h"
#include "gameplay/Zorvo_GameManager.h"
#include "gameplay/Zorvo_GamePannels.h"
#include "gameplay/fare_session.h"
#include "platform/core/engine.h"
#include "platform/replay/recording.h"

namespace zorvo::run {

namespace {
// More than the garage sells; the keys of vehicles it does not sell are simply absent.
constexpr int32_t kVehicleKeys = 16;
}  // namespace

// Returns 36 names: 12 for mode, progress and money, 16 for vehicles and 8 for settings. A name is
// listed whether or not the save holds a value for it.
std::vector<std::string> simulation_keys() {
  std::vector<std::string> out;
  for (std::string_view k : {keys::agree, keys::Mode, keys::CurrentLevel, keys::CurrentLevel1, keys::CurrentLevel2,
                             keys::LevelLock, keys::LevelLock2, keys::Coins, keys::Total_Currency, keys::L_Coins,
                             keys::SelectedWeapon, keys::checkLocking})
    out.emplace_back(k);
  for (int32_t i = 0; i < kVehicleKeys; ++i) out.push_back(keys::Weapons(i));
  for (std::string_view k : {settings_keys::MusicVolume, settings_keys::EffectsVolume, settings_keys::Quality,
                             settings_keys::Particles, settings_keys::Shadows, settings_keys::SteerSensitivity,
                             settings_keys::TiltSteering, settings_keys::Ghost})
    out.emplace_back(k);
  return out;
}

uint64_t state_hash(const zr::Engine& engine) {
  zr::replay::Hasher h;
  const auto* m = engine.find<Zorvo_GameManager>();
  if (const zr::Object* car = m ? m->Player.get() : nullptr) {
    const zr::Vec3 p = car->position();
    const zr::Quat q = car->rotation();
    for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) h.f32(f);
  } else {
    // A marker takes the place of the seven position and rotation floats when there is no manager
    // or no vehicle.
    h.i32(-1);
  }
  if (m) {
    h.i32(m->ModeCount);
    h.i32(m->PassangerCount);
    h.i32(m->FreeModeCount);
    h.i32(m->TimeCount ? 1 : 0);
    // Stunt courses return no clock, so for them nothing is added at this step.
    if (const float* left = m->mode().clock(*m)) h.f32(*left);
  }
  h.i32(engine.find_with_tag(tags::PickPoint) ? 1 : 0);
  h.i32(engine.find_with_tag(tags::DropPoint) ? 1 : 0);
  h.i32(save::read(keys::Coins));
  h.i32(save::read(keys::Total_Currency));
  h.i32(static_cast<int32_t>(how_it_ended()));
  return h.value();
}

bool driving_place(const zr::Engine& engine, float position[3], float rotation[4]) {
  const auto* m = engine.find<Zorvo_GameManager>();
  const zr::Object* car = m && m->TimeCount ? m->Player.get() : nullptr;
  // A vehicle that exists while TimeCount is off also ends here. The caller's arrays are then left
  // unwritten, so they may be read only after a true result.
  if (!car) return false;
  const zr::Vec3 p = car->position();
  const zr::Quat q = car->rotation();
  position[0] = p.x, position[1] = p.y, position[2] = p.z;
  rotation[0] = q.x, rotation[1] = q.y, rotation[2] = q.z, rotation[3] = q.w;
  return true;
}

End how_it_ended() {
  const Zorvo_GamePannels* p = Zorvo_GamePannels::instance();
  if (!p) return End::playing;
  // Completion is tested first and so wins if both flags are set.
  if (p->level_completed()) return End::complete;
  if (p->level_failed()) return End::failed;
  return End::playing;
}

LevelId stored_level() {
  LevelId id;
  id.mode = save::mode();
  // GameMode::of reads an unknown number as career, so a stored mode of 7 would report career's
  // level. The exists check gives level 0 instead, and id.mode stays 7.
  id.level = GameMode::exists(id.mode) ? GameMode::of(id.mode).saved_level() : 0;
  return id;
}

}  // namespace zorvo::run
