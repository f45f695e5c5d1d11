/*
 * Prepares an engine and the user's data for a run: one function adds the per-engine systems, the
 * other opens the log and the settings.
 */
#include "app/setup.h"

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/nav/navigation.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_file.h"
#include "platform/core/log.h"
#include "platform/store/data_dir.h"
#include "platform/store/settings.h"
#include "platform/store/settings_flush.h"

namespace zr {

void install_systems(Engine& engine, bool with_audio_device) {
  use_scene_files(engine);
  PhysicsWorld::of(engine);
  flush_settings_each_frame(engine);
  // Navigation and audio are added only when absent, so an existing audio system keeps its device
  // choice whatever is passed here.
  if (!engine.system<Navigation>()) engine.add_system(std::make_unique<Navigation>(engine));
  if (!engine.system<AudioSystem>()) {
    AudioOptions options;
    options.use_device = with_audio_device;
    engine.add_system(std::make_unique<AudioSystem>(engine, options));
  }
}

void open_user_data(const std::optional<std::filesystem::path>& data_dir) {
  route_engine_log();
  if (!data_dir) {
    settings().open_in_memory();
    log().log("no data folder: settings are kept in memory for this run");
    return;
  }
  // The log file and the sink come before the settings are opened, so messages from that opening
  // can reach the file.
  log().open_file(*data_dir / "zorvo.log");
  settings().set_log_sink([](std::string_view line) { log().log(line); });
  settings().open(*data_dir / std::string(kSettingsFileName));
}

}  // namespace zr
