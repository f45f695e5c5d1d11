#include "app/setup.h"

#include "gameplay/register.h"
#include "passengers/register.h"
#include "platform/core/engine.h"
#include "platform/scene/scene_file.h"
#include "platform/services/engine_log.h"
#include "platform/services/log.h"
#include "platform/store/data_dir.h"
#include "platform/store/settings.h"
#include "platform/ui/widgets.h"
#include "presentation/register.h"
#include "world/register.h"

#ifdef ZR_HAVE_PHYSICS
#include "platform/physics/physics_world.h"
#include "platform/physics/register.h"
#endif
#ifdef ZR_HAVE_VEHICLE
#include "platform/vehicle/register.h"
#endif
#ifdef ZR_HAVE_NAV
#include "platform/nav/navigation.h"
#include "platform/nav/register.h"
#endif
#ifdef ZR_HAVE_ANIM
#include "platform/anim/animator.h"
#endif
#ifdef ZR_HAVE_AUDIO
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#endif
#ifdef ZR_HAVE_RENDER
#include "platform/render/register_render.h"
#endif
#ifdef ZR_HAVE_INPUT
#include "platform/input/input_system.h"
#endif

namespace zr {

void register_all_components() {
  register_ui_components();
#ifdef ZR_HAVE_PHYSICS
  register_physics_components();
#endif
#ifdef ZR_HAVE_VEHICLE
  register_vehicle_components();
#endif
#ifdef ZR_HAVE_NAV
  register_nav_components();
#endif
#ifdef ZR_HAVE_ANIM
  register_anim_components();
#endif
#ifdef ZR_HAVE_AUDIO
  register_audio_components();
#endif
#ifdef ZR_HAVE_RENDER
  register_render_components();
#endif
#ifdef ZR_HAVE_INPUT
  register_input_components();
#endif
  register_gameplay_components();
  register_world_components();
  register_passengers_components();
  register_presentation_components();
}

void install_systems(Engine& engine, bool with_audio_device) {
  use_scene_files(engine);
#ifdef ZR_HAVE_PHYSICS
  PhysicsWorld::of(engine);
#endif
#ifdef ZR_HAVE_NAV
  if (!engine.system<Navigation>()) engine.add_system(std::make_unique<Navigation>(engine));
#endif
#ifdef ZR_HAVE_AUDIO
  if (!engine.system<AudioSystem>()) {
    AudioOptions options;
    options.use_device = with_audio_device;
    engine.add_system(std::make_unique<AudioSystem>(engine, options));
  }
#else
  (void)with_audio_device;
#endif
}

void open_user_data(const std::optional<std::filesystem::path>& data_dir) {
  route_engine_log();
  if (!data_dir) {
    settings().open_in_memory();
    log().log("no data folder: settings are kept in memory for this run");
    return;
  }
  log().open_file(*data_dir / "zorvo.log");
  settings().set_log_sink([](std::string_view line) { log().log(line); });
  settings().open(*data_dir / std::string(kSettingsFileName));
}

}  // namespace zr
