#pragma once
// One stunt level: where its vehicle is created after the intro.
#include "platform/core/codec.h"
#include "platform/core/object.h"

namespace zorvo {

struct stuntmode {
  zr::Handle<zr::Object> VehicleSpawnPoint;

  static void describe(zr::RecordBuilder<stuntmode>& b) { b.field("VehicleSpawnPoint", &stuntmode::VehicleSpawnPoint); }
};

}  // namespace zorvo
