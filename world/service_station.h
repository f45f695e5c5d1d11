#pragma once
// Oil-change and service stations: the player's vehicle driving in is parked at the
// station's spot, the driving camera and controls go, and the station's cut scene plays.
// The scene calls clean when the cut scene has played: the oil change gives the vehicle
// back at once, the service station 10 s later. A station stays closed for 12 s after.
// In one career level (8 for the oil change, 3 for the service) the visit also sets up
// the next fare, unless a passenger is aboard.
#include <cstdint>

#include "gameplay/Operations.h"
#include "platform/core/component.h"

namespace zorvo {

class ServiceStop : public zr::Component {
 public:
  static constexpr float kClosedFor = 12.0f;  // scaled seconds from release to open

  zr::Handle<zr::Object> cutscene;   // active while the vehicle is served
  zr::Handle<zr::Object> particles;  // marker effect, hidden until the station opens again
  zr::Handle<zr::Object> pos;        // where the vehicle is parked; place it outside the trigger
  zr::Handle<zr::Object> col;        // hidden from the entry until the station opens again

  void on_trigger_enter(zr::Collider& other) override;
  void again();
  virtual void clean() = 0;

 protected:
  // Career level in which the visit sets up the next fare.
  virtual int32_t fare_level() const = 0;
  void release();

  template <class T>
  static void describe_stop(zr::ClassBuilder<T>& c) {
    c.field("cutscene", &ServiceStop::cutscene)
        .field("particles", &ServiceStop::particles)
        .field("pos", &ServiceStop::pos)
        .field("col", &ServiceStop::col)
        .op("clean", &T::clean)
        .op(ops::again, &ServiceStop::again);
  }

 private:
  void next_fare();
};

class OIL_CHANGE : public ServiceStop {
 public:
  ZR_COMPONENT(OIL_CHANGE);
  static constexpr int32_t kFareLevel = 8;

  static void describe(zr::ClassBuilder<OIL_CHANGE>& c);
  void clean() override;  // releases at once
  void service() {}

 protected:
  int32_t fare_level() const override { return kFareLevel; }
};

class service_station : public ServiceStop {
 public:
  ZR_COMPONENT(service_station);
  static constexpr int32_t kFareLevel = 3;
  static constexpr float kServiceTime = 10.0f;  // scaled seconds from clean to release

  static void describe(zr::ClassBuilder<service_station>& c);
  void clean() override;  // releases 10 s later; each call schedules its own release
  void service();

 protected:
  int32_t fare_level() const override { return kFareLevel; }
};

}  // namespace zorvo
