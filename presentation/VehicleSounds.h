#pragma once
// The sounds that follow the player's rickshaw: an engine loop whose pitch and volume
// follow the engine speed and the gas, brake squeal, tyre skid, and thumps on impacts
// that grow with the impact speed. It finds the vehicle by its "Player" tag, so it lives
// in the scene once and serves whichever rickshaw the garage placed. Each sound is an
// AudioSource of its own object, readable from the console.
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/physics/collision.h"
#include "platform/vehicle/vehicle_controller.h"

namespace zorvo {

// How the sounds answer the driving, in the units shown.
struct VehicleSoundTuning {
  float idle_pitch = 0.75f;      // engine pitch at rest
  float top_pitch = 2.1f;        // at full engine speed
  float idle_volume = 0.35f;     // engine volume with no gas
  float full_volume = 0.9f;      // at full gas and engine speed
  float rev_response = 6.0f;     // 1/s: how fast the engine speed follows its target
  float gas_rev = 0.3f;          // share of the engine speed that the gas alone gives
  float brake_min_speed = 2.0f;  // m/s: no squeal below
  float brake_full_speed = 12.0f;  // m/s: full squeal at full brake from here
  float skid_min_slip = 2.5f;    // m/s sideways: no skid below
  float skid_full_slip = 7.0f;   // m/s sideways: full skid
  float thump_min_speed = 1.5f;  // m/s into the contact: lighter touches are silent
  float thump_full_speed = 12.0f;  // m/s: full volume
  float thump_gap = 0.12f;       // s (real): at most one thump this often

  static void describe(zr::RecordBuilder<VehicleSoundTuning>& r) {
    r.field("idle_pitch", &VehicleSoundTuning::idle_pitch)
        .field("top_pitch", &VehicleSoundTuning::top_pitch)
        .field("idle_volume", &VehicleSoundTuning::idle_volume)
        .field("full_volume", &VehicleSoundTuning::full_volume)
        .field("rev_response", &VehicleSoundTuning::rev_response)
        .field("gas_rev", &VehicleSoundTuning::gas_rev)
        .field("brake_min_speed", &VehicleSoundTuning::brake_min_speed)
        .field("brake_full_speed", &VehicleSoundTuning::brake_full_speed)
        .field("skid_min_slip", &VehicleSoundTuning::skid_min_slip)
        .field("skid_full_slip", &VehicleSoundTuning::skid_full_slip)
        .field("thump_min_speed", &VehicleSoundTuning::thump_min_speed)
        .field("thump_full_speed", &VehicleSoundTuning::thump_full_speed)
        .field("thump_gap", &VehicleSoundTuning::thump_gap);
  }
};

// The thump volume (0 = none) for an impact at `speed` m/s into the contact.
float thump_volume(const VehicleSoundTuning& t, float speed);

class VehicleSounds : public zr::Component {
 public:
  ZR_COMPONENT(VehicleSounds);
  static void describe(zr::ClassBuilder<VehicleSounds>& c);

  // Scene-configured.
  zr::Handle<zr::AudioSource> engine_sound, brake_sound, skid_sound, thump_sound;
  std::string thump_clip = "audio/thump.ogg";
  // The sounds play only while this object is active (the driving controls): not during
  // the call scenes, a pump stop or before the start.
  zr::Handle<zr::Object> driving_screen;
  VehicleSoundTuning tuning;

  // State, readable from the console.
  float engine_speed = 0;  // 0..1
  float last_thump_volume = 0;
  int32_t thumps = 0;

  // A contact of the vehicle (its ImpactSensor passes them on).
  void impact(const zr::Collision& c);

  void update() override;
  void on_disable() override;

 private:
  zr::VehicleController* vehicle();
  void quiet();
  zr::Handle<zr::VehicleController> vehicle_;
  double next_search_ = 0;
  double last_thump_ = -1e9;
};

// Put on the vehicle at run time: hands its collision entries to the VehicleSounds.
class ImpactSensor : public zr::Component {
 public:
  ZR_COMPONENT(ImpactSensor);
  static void describe(zr::ClassBuilder<ImpactSensor>&) {}
  zr::Handle<VehicleSounds> sounds;
  void on_collision_enter(const zr::Collision& c) override;
};

}  // namespace zorvo
