/*
 * Records gameplay runs and supplies what a replay needs to start from the same place: build
 * identity, settings keys, vehicle values and file names. RunCapture works from the engine's scene
 * and frame hooks. scene_unloading notes the store and the kept objects, and scene_loaded puts
 * them in a header and begins the recorder. after_late_update, the next unload or end_run then
 * ends the run through finish, which writes the files and calls on_finished.
 */
#include "app/run_capture.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "gameplay/run_state.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/replay/run_files.h"
#include "platform/scene/assets.h"
#include "platform/store/settings.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/device_tilt.h"
#include "platform/vehicle/vehicle_settings.h"

namespace zr {

namespace {

// Android compilers define __linux__ too, so Android is tested before the Linux branches.
std::string platform_name() {
#if defined(__EMSCRIPTEN__)
  return "web";
#elif defined(__ANDROID__)
  return "android";
#elif defined(__linux__) && defined(__x86_64__)
  return "linux-x86_64";
#elif defined(__linux__) && defined(__aarch64__)
  return "linux-arm64";
#else
  return "other";
#endif
}

// Clang defines __GNUC__ as well, so it has to be tested first or it would be named g++.
std::string compiler_name() {
#if defined(__clang__)
  return std::string("clang ") + __clang_version__;
#elif defined(__GNUC__)
  return std::string("g++ ") + __VERSION__;
#else
  return "unknown";
#endif
}

// The content a run's simulation reads: everything under the asset root but the sounds and
// the pictures. Paths and bytes, in path order, so the same files give the same hash.
uint64_t hash_assets() {
  namespace fs = std::filesystem;
  const fs::path root = assets_dir();
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const fs::path rel = fs::relative(it->path(), root, ec);
    const std::string top = rel.begin() != rel.end() ? rel.begin()->string() : "";
    if (top == "audio" || top == "textures") continue;
    files.push_back(rel);
  }
  std::sort(files.begin(), files.end());
  replay::Hasher h;
  for (const fs::path& rel : files) {
    h.text(rel.generic_string());
    // Opened at the end so that tellg gives the size. A file that cannot be opened is hashed as
    // its path and no bytes.
    std::ifstream in(root / rel, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
    std::string bytes(size > 0 ? static_cast<size_t>(size) : 0, '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    // The length goes in before the bytes so that the hash also depends on where each file's
    // content ends.
    h.u64(bytes.size());
    h.block(bytes.data(), bytes.size());
  }
  return h.value();
}

}  // namespace

replay::BuildIdentity this_build() {
  // Hashed once, at the first call, and kept for the life of the process; asset changes after that
  // are not seen.
  static const uint64_t assets = hash_assets();
  return {kGameVersion, platform_name(), compiler_name(), assets};
}

// The names must match those apply_vehicle_values tests for. Flags travel as 1 or 0, and an engine
// without a DeviceTilt gives 0 for both tilt entries.
std::vector<replay::NamedValue> vehicle_values(const Engine& engine) {
  const VehicleSettings& vs = vehicle_settings();
  const DeviceTilt* t = DeviceTilt::find(engine);
  return {{"button_sensitivity", vs.button_sensitivity}, {"button_gravity", vs.button_gravity},
          {"steer_sensitivity", vs.steer_sensitivity},   {"tilt_steering", vs.tilt_steering ? 1.0f : 0.0f},
          {"has_tilt_sensor", t && t->has_sensor ? 1.0f : 0.0f}, {"tilt", t ? t->tilt : 0.0f}};
}

// An unknown name is ignored, and a value whose name is absent stays as it is.
void apply_vehicle_values(Engine& engine, const std::vector<replay::NamedValue>& values) {
  VehicleSettings& vs = vehicle_settings();
  DeviceTilt& t = DeviceTilt::of(engine);
  for (const replay::NamedValue& v : values) {
    if (v.name == "button_sensitivity") vs.button_sensitivity = v.value;
    else if (v.name == "button_gravity") vs.button_gravity = v.value;
    else if (v.name == "steer_sensitivity") vs.steer_sensitivity = v.value;
    else if (v.name == "tilt_steering") vs.tilt_steering = v.value != 0;
    else if (v.name == "has_tilt_sensor") t.has_sensor = v.value != 0;
    else if (v.name == "tilt") t.tilt = v.value;
  }
}

// Any mode but 1 and 2 is named career. Mode 2, level 4, best gives stunt-05-best.zrrun.
std::filesystem::path replay_file(const std::filesystem::path& data_dir, int32_t mode, int32_t level, bool best) {
  const char* kind = mode == 2 ? "stunt" : mode == 1 ? "free" : "career";
  char name[64];
  std::snprintf(name, sizeof name, "%s-%02d-%s.zrrun", kind, static_cast<int>(level) + 1, best ? "best" : "last");
  return data_dir / "replays" / name;
}

RunCapture::RunCapture(Engine& engine, Config config) : engine_(engine), config_(std::move(config)) {
  recorder_ = engine.add_system(std::make_unique<replay::Recorder>(engine));
  recorder_->set_state_hash([&engine] { return zorvo::run::state_hash(engine); });
  if (config_.data_dir) {
    // A level's ghost follows the track of its best run.
    replay::set_best_track_source([dir = *config_.data_dir](int32_t mode, int32_t level) {
      // The source is kept beyond this constructor, so it holds its own copy of the folder. With
      // no readable best run the track is empty.
      replay::ReadResult best = replay::read_file(replay_file(dir, mode, level, true).string());
      return best.recording ? std::move(best.recording->track) : std::vector<replay::TrackPoint>{};
    });
    owns_tracks_ = true;
  }
  recorder_->set_track([&engine](replay::TrackPoint& p) { return zorvo::run::driving_place(engine, p.position, p.rotation); });
}

RunCapture::~RunCapture() {
  if (owns_tracks_) replay::set_best_track_source({});
}

void RunCapture::scene_unloading() {
  if (recorder_->recording()) finish(replay::Outcome::left);
  // What the next scene begins from: the store as it is now, and what survives the load.
  keys_.clear();
  // A key that is not in the store is left out rather than saved as 0, so the replay does not
  // write it either.
  for (const std::string& k : zorvo::run::simulation_keys())
    if (settings().has_key(k)) keys_.push_back({k, settings().read_int(k)});
  kept_.clear();
  for (const auto& o : engine_.roots())
    if (o->kept_on_load() && kept_.size() < replay::kMaxKept) kept_.push_back({o->name(), o->active_self()});
}

void RunCapture::scene_loaded() {
  last_watchable_ = false;  // the run it named was of the scene just left
  if (paused_ || engine_.scene_name() != zorvo::run::kGameplayScene) return;
  replay::Header h;
  h.build = this_build();
  h.scene = engine_.scene_name();
  const zorvo::run::LevelId id = zorvo::run::stored_level();
  h.mode = id.mode;
  h.level = id.level;
  // The keys noted at the unload, not the store as it is now, since code run during the scene's
  // load may have written to it.
  h.keys = keys_;
  h.values = vehicle_values(engine_);
  const Vec2 screen = ui::screen_size();
  h.viewport_width = static_cast<int32_t>(screen.x);
  h.viewport_height = static_cast<int32_t>(screen.y);
  h.pixels_per_mm = config_.pixels_per_mm;
  h.kept = kept_;
  start_time_ = engine_.clock().scaled_time() / 1e9;
  recorder_->begin(std::move(h));
}

void RunCapture::after_late_update() {
  // The panel can stay up for many frames; this check lets only the first of them end the run.
  if (!recorder_->recording()) return;
  const zorvo::run::End end = zorvo::run::how_it_ended();
  if (end == zorvo::run::End::complete) finish(replay::Outcome::complete);
  else if (end == zorvo::run::End::failed) finish(replay::Outcome::failed);
}

void RunCapture::finish(replay::Outcome outcome) {
  const double seconds = engine_.clock().scaled_time() / 1e9 - start_time_;
  const replay::Recording rec = recorder_->finish(outcome, seconds);
  std::string error;
  bool best = false;
  // Cleared first, so if no write succeeds last_file() is empty rather than naming an older run.
  last_file_.clear();
  if (config_.record_path) {
    if (replay::write_file(*config_.record_path, rec, &error)) last_file_ = *config_.record_path;
    else log_line("replay: " + error);
  }
  if (config_.data_dir) {
    const auto last = replay_file(*config_.data_dir, rec.header.mode, rec.header.level, false);
    if (replay::write_file(last.string(), rec, &error)) last_file_ = last.string();
    else log_line("replay: " + error);
    // The best is the quickest completed run that can be watched again.
    if (outcome == replay::Outcome::complete && rec.not_replayable.empty()) {
      const auto best_path = replay_file(*config_.data_dir, rec.header.mode, rec.header.level, true);
      const replay::ReadResult old = replay::read_file(best_path.string());
      // An equal time keeps the old best: 61.2 s does not replace 61.2 s, but 61.1 s does. An old
      // file that is unreadable or not of a completed run is replaced.
      best = !old.recording || old.recording->outcome != replay::Outcome::complete ||
             rec.run_seconds < old.recording->run_seconds;
      if (best && !replay::write_file(best_path.string(), rec, &error)) log_line("replay: " + error);
    }
  }
  last_watchable_ = rec.not_replayable.empty();
  if (!last_watchable_) log_line("replay: this run cannot be watched again: " + rec.not_replayable);
  // Called last, so the callback sees last_file() and last_run_watchable() of this run.
  if (on_finished) on_finished(rec, best);
}

}  // namespace zr
