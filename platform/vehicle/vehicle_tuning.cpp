/*
 * Holds one table of tuning numbers, with name, unit, range and help text, and drives the rest
 * from it. VehicleTuning::describe turns the rows into record fields, check_tuning tests a tuning
 * against the same rows, and the codec at the end uses both: it gathers the fields once when
 * built, then reads JSON through them and range-checks the result. A new float therefore needs
 * just its member and a row here to be read, written, copied and checked.
 */
#include "platform/vehicle/vehicle_tuning.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace zr {

// The row order matters: fields are registered in it, and check_tuning reports the first bad row.
// A row with a null member stands for center_of_mass, the one entry that is a vector, and its
// range applies to each axis.
const std::vector<TuningField>& tuning_fields() {
  using T = VehicleTuning;
  // The ranges keep every rickshaw drivable: wide enough to make them feel different,
  // narrow enough that none tips in a turn, crawls or cannot stop.
  static const std::vector<TuningField> table = {
      {"mass", &T::mass, "kg", 200, 2000, "Weight of the vehicle with its driver."},
      {"center_of_mass", nullptr, "m", -1.5f, 1.5f, "Balance point from the body's origin (x right, y up, z forward); low keeps it upright."},
      {"engine_force", &T::engine_force, "N", 1500, 12000, "Push at the driven wheels at full gas: acceleration is about this / mass."},
      {"reverse_ratio", &T::reverse_ratio, "share", 0.2f, 1, "Share of the engine force when driving backwards."},
      {"boost_multiplier", &T::boost_multiplier, "factor", 1, 2.5f, "Engine force factor at full boost."},
      {"brake_force", &T::brake_force, "N", 3000, 20000, "Braking over all wheels at full brake: stopping is about this / mass."},
      {"handbrake_force", &T::handbrake_force, "N", 0, 30000, "Braking of the locked rear wheels."},
      {"engine_braking", &T::engine_braking, "m/s^2", 1.2f, 2.2f, "Slowing with neither pedal held; air drag (linear_drag x speed) adds to it. The default coasts down at 1.8 to 2.3 m/s^2."},
      {"rolling_resistance", &T::rolling_resistance, "N", 0, 1000, "Drag at the speed limit while the gas is held (the engine gives nothing more there)."},
      {"max_speed", &T::max_speed, "km/h", 30, 130, "Top speed forward."},
      {"max_reverse_speed", &T::max_reverse_speed, "km/h", 5, 40, "Top speed backward."},
      {"reverse_threshold", &T::reverse_threshold, "km/h", 0.5f, 8, "Below this speed the brake pedal drives backwards."},
      {"max_steer_angle", &T::max_steer_angle, "deg", 15, 40, "Front wheel lock at walking pace."},
      {"max_yaw_rate", &T::max_yaw_rate, "deg/s", 20, 120,
       "Full steering turns the rickshaw at most this fast: at town speeds the lock shrinks so that a steering tap turns it about as far at 20 km/h as at 50."},
      {"steer_lateral_accel", &T::steer_lateral_accel, "m/s^2", 4, 20,
       "At speed the lock shrinks so full steering asks at most this sideways acceleration: the turn radius at 10 m/s is about 100 / this."},
      {"steer_time", &T::steer_time, "s", 0.08f, 0.3f, "Time the steering takes from straight to full lock, and back."},
      {"yaw_assist", &T::yaw_assist, "1/s", 0, 8,
       "How firmly the rickshaw turns at the rate its front wheel asks (and runs straight with it straight): 0 leaves it to the tyres, which let a three-wheeler wander; the handbrake lets go of it."},
      {"suspension_stiffness", &T::suspension_stiffness, "1/s^2", 10, 80, "Spring per kg of chassis: higher is firmer."},
      {"suspension_compression", &T::suspension_compression, "1/s", 1, 10, "Damping while the spring compresses."},
      {"suspension_relaxation", &T::suspension_relaxation, "1/s", 1, 10, "Damping while the spring extends."},
      {"suspension_rest_length", &T::suspension_rest_length, "m", 0.1f, 0.8f, "Spring length at rest."},
      {"suspension_travel", &T::suspension_travel, "m", 0.05f, 0.5f, "How far the wheel may move."},
      {"max_suspension_force", &T::max_suspension_force, "N", 20000, 400000, "Strongest push of one spring."},
      {"wheel_radius", &T::wheel_radius, "m", 0.15f, 0.6f, "Wheel size."},
      {"grip", &T::grip, "coefficient", 1, 4, "Tyre friction: lower slides sooner in turns and under braking."},
      {"roll_influence", &T::roll_influence, "0..1", 0, 0.5f, "How high side forces act: higher leans and tips more."},
      {"linear_drag", &T::linear_drag, "1/s", 0, 0.08f, "Air drag: slows by this x speed each second."},
      {"angular_drag", &T::angular_drag, "1/s", 0, 3, "Damping of spins."},
  };
  return table;
}

void VehicleTuning::describe(RecordBuilder<VehicleTuning>& r) {
  // The null case always binds center_of_mass, so a second non-float entry would need its own
  // branch here and in check_tuning.
  for (const TuningField& f : tuning_fields()) {
    if (f.member)
      r.field(f.name, f.member);
    else
      r.field(f.name, &VehicleTuning::center_of_mass);
  }
}

// Stops at the first value out of range, and returns an empty problem when every row passes. The
// caller tests the result as a condition.
TuningProblem check_tuning(const VehicleTuning& t) {
  // Both limits are allowed values: a mass of 200 passes, 199 does not. The finite test comes
  // first because NaN compares false with both limits and would otherwise pass.
  auto outside = [](float v, const TuningField& f) { return !std::isfinite(v) || v < f.min || v > f.max; };
  for (const TuningField& f : tuning_fields()) {
    char text[200];
    if (f.member) {
      const float v = t.*f.member;
      if (!outside(v, f)) continue;
      // An engine_force of 1000 gives "engine_force = 1000 N is outside 1500..12000".
      std::snprintf(text, sizeof text, "%s = %g %s is outside %g..%g", f.name, v, f.unit, f.min, f.max);
      return {f.name, text};
    }
    // Reached just for the null-member row. The message carries the axis index, so y = 2 reads
    // "center_of_mass[1] = 2 m is outside -1.5..1.5", while the reported field stays the plain
    // name.
    for (int axis = 0; axis < 3; ++axis) {
      if (!outside(t.center_of_mass[axis], f)) continue;
      std::snprintf(text, sizeof text, "%s[%d] = %g %s is outside %g..%g", f.name, axis, t.center_of_mass[axis], f.unit,
                    f.min, f.max);
      return {f.name, text};
    }
  }
  return {};
}

namespace {
struct TuningCodec final : Codec {
  std::vector<RecordField> fields;
  TuningCodec() {
    RecordBuilder<VehicleTuning> b(fields);
    VehicleTuning::describe(b);
  }
  std::string type_name() const override { return "vehicle tuning"; }
  void read(void* field, const nlohmann::json& v, SerialContext& ctx) const override {
    auto& t = *static_cast<VehicleTuning*>(field);
    // Starting from the defaults keeps values of an earlier tuning from surviving in fields the
    // read does not set.
    t = VehicleTuning{};
    detail::read_fields(fields, field, v, ctx, "vehicle tuning");
    // Checked after the whole record is read, so defaults are tested along with the values from
    // the JSON. The field name is pushed before failing so that the context has it when the error
    // is raised.
    if (const TuningProblem p = check_tuning(t)) {
      ctx.push_field(p.field);
      ctx.fail(p.text);
    }
  }
  nlohmann::json write(const void* field, SerialContext& ctx) const override {
    return detail::write_fields(fields, field, nullptr, ctx);
  }
  void copy(const void* src, void* dst, const CopyMap& map) const override { detail::copy_fields(fields, src, dst, map); }
};
}  // namespace

const Codec* CodecFor<VehicleTuning>::get() {
  // Built on the first call and kept until the program ends, so callers share this one codec and
  // must not delete it.
  static TuningCodec c;
  return &c;
}

}  // namespace zr
