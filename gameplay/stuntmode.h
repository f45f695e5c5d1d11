#pragma once
// One stunt level: where its vehicle is created after the intro, and the finish times its
// stars are measured against.
#include <vector>

#include "platform/core/codec.h"
#include "platform/core/object.h"

namespace zorvo {

struct stuntmode {
  zr::Handle<zr::Object> VehicleSpawnPoint;
  // Finish times in seconds of driving: within the first, three stars; within the second, two.
  std::vector<float> ParTimes;

  static void describe(zr::RecordBuilder<stuntmode>& b) {
    b.field("VehicleSpawnPoint", &stuntmode::VehicleSpawnPoint).field("ParTimes", &stuntmode::ParTimes);
  }
};

}  // namespace zorvo
