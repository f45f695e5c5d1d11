/*
 * Replays a stored best run on a figure object. At start the track is fetched for modes with fares
 * that complete; each late update then advances a driving clock while the level timer runs and
 * poses the figure at that time. An empty track switches all of this off.
 */
#include "gameplay/GhostRun.h"

#include <algorithm>

#include "gameplay/SettingsKeys.h"
#include "gameplay/Zorvo_GameManager.h"
#include "gameplay/fare_queries.h"
#include "gameplay/modes/game_mode.h"
#include "platform/core/engine.h"
#include "platform/render/ghost_figure.h"
#include "platform/replay/run_files.h"

namespace zorvo {

void GhostRun::describe(zr::ClassBuilder<GhostRun>& c) { c.field("Figure", &GhostRun::Figure); }

// Switching on shows nothing by itself: the next late update places the figure, and only if there
// is a track.
void GhostRun::set_wanted(bool on) {
  wanted_ = on;
  if (!on) set_active(Figure, false);
}

void GhostRun::start() {
  set_active(Figure, false);
  wanted_ = save::read(settings_keys::Ghost, 1) != 0;
  const Zorvo_GameManager* m = engine().find<Zorvo_GameManager>();
  if (!m) return;
  const GameMode& mode = m->mode();
  // Career levels: fares against the clock that complete (free rides have no end, stunt
  // courses no passengers).
  if (!mode.has_fares() || !mode.completes()) return;
  track_ = zr::replay::best_track(mode.number(), mode.level(*m));
}

void GhostRun::place_at(float seconds) {
  zr::Object* figure = Figure.get();
  if (!figure || track_.empty()) return;
  // The track's first point is where its run began to drive.
  const float t = track_.front().time + seconds;
  if (t > track_.back().time) {
    figure->set_active(false);  // the best run had finished by now
    return;
  }
  // Finds the first point later than t and blends from the one before it. With points at 4.0, 4.5
  // and 5.0 s, 0.6 s of driving gives t = 4.6, so a is 4.5, b is 5.0 and k is 0.2.
  auto next = std::upper_bound(track_.begin(), track_.end(), t,
                               [](float v, const zr::replay::TrackPoint& p) { return v < p.time; });
  // At exactly the last point's time there is no later one: a and b are both the last point, and
  // the zero span gives k = 0 instead of a division by zero.
  const auto& b = next == track_.end() ? track_.back() : *next;
  const auto& a = next == track_.begin() ? b : *(next - 1);
  const float span = b.time - a.time;
  const float k = span > 0 ? std::clamp((t - a.time) / span, 0.0f, 1.0f) : 0.0f;
  const zr::Vec3 pa(a.position[0], a.position[1], a.position[2]), pb(b.position[0], b.position[1], b.position[2]);
  // Recorded rotations keep w last, while the quaternion constructor takes it first.
  const zr::Quat qa(a.rotation[3], a.rotation[0], a.rotation[1], a.rotation[2]);
  const zr::Quat qb(b.rotation[3], b.rotation[0], b.rotation[1], b.rotation[2]);
  const zr::Vec3 at = pa + (pb - pa) * k;
  figure->set_position(at);
  figure->set_rotation(glm::slerp(qa, qb, k));
  figure->set_active(true);
  if (auto* look = figure->get<zr::GhostFigure>()) {
    const Zorvo_GameManager* m = engine().find<Zorvo_GameManager>();
    const zr::Object* car = m ? m->Player.get() : nullptr;
    look->fade = car ? fade_at(glm::length(at - car->position())) : 1.0f;
  }
}

// Halfway, at 4.75 m, the result is 0.5; at 3.625 m t is 0.25 and the result about 0.16.
float GhostRun::fade_at(float metres) {
  const float t = std::clamp((metres - kHiddenWithin) / (kShownFrom - kHiddenWithin), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

void GhostRun::late_update() {
  if (track_.empty()) return;
  const Zorvo_GameManager* m = engine().find<Zorvo_GameManager>();
  // The clock runs on while the ghost is switched off, so switching it back on mid-level shows it
  // where the best run would be by now.
  if (m && m->TimeCount) seconds_ += engine().delta_time();
  if (wanted_) place_at(seconds_);
}

}  // namespace zorvo
