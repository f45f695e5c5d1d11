/*
 * Fills the component registry by calling the engine modules' registration functions first and the
 * game folders' after them. Each function adds its own classes, so this list changes only when a
 * module or folder is added.
 */
#include "game/register.h"

#include "frontend/register.h"
#include "gameplay/register.h"
#include "passengers/register.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/input/input_system.h"
#include "platform/nav/register.h"
#include "platform/physics/register.h"
#include "platform/render/register_render.h"
#include "platform/roads/register.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/register.h"
#include "presentation/register.h"
#include "traffic/register.h"
#include "world/register.h"

namespace zorvo {

// Run this before loading a scene that uses these components, as the fuzz targets do once before
// they create their engine.
void register_game_components() {
  zr::register_ui_components();
  zr::register_physics_components();
  zr::register_vehicle_components();
  zr::register_nav_components();
  zr::register_road_components();
  zr::register_anim_components();
  zr::register_audio_components();
  zr::register_render_components();
  zr::register_input_components();
  register_gameplay_components();
  register_world_components();
  register_passengers_components();
  register_presentation_components();
  register_traffic_components();
  register_frontend_components();
}

}  // namespace zorvo
