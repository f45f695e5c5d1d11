/*
 * Holds the scene objects, texts and time of a single fare, and describes them to the codec so
 * that they can be read as a record. Unlike LevelHandler, which keeps parallel arrays and one
 * timer for a level, each record here stands alone.
 */
#pragma once
// One free-mode fare with its own countdown.
#include <string>

#include "platform/core/codec.h"
#include "platform/core/object.h"

namespace zorvo {

struct FreeModeLevelHandler {
  std::string Name;
  zr::Handle<zr::Object> VehicleSpawnPoint;
  zr::Handle<zr::Object> PassangerSpawnPoint;
  zr::Handle<zr::Object> PickPoint;
  zr::Handle<zr::Object> DropPoint;
  zr::Handle<zr::Object> Passanger;
  std::string PickDescription;
  std::string DropDescription;
  float Time = 0;  // seconds left, counted down in place while this is the current fare

  // The quoted names are the keys used in the data, so a renamed key, even a respelt "Passanger",
  // no longer matches existing files.
  static void describe(zr::RecordBuilder<FreeModeLevelHandler>& b) {
    b.field("Name", &FreeModeLevelHandler::Name)
        .field("VehicleSpawnPoint", &FreeModeLevelHandler::VehicleSpawnPoint)
        .field("PassangerSpawnPoint", &FreeModeLevelHandler::PassangerSpawnPoint)
        .field("PickPoint", &FreeModeLevelHandler::PickPoint)
        .field("DropPoint", &FreeModeLevelHandler::DropPoint)
        .field("Passanger", &FreeModeLevelHandler::Passanger)
        .field("PickDescription", &FreeModeLevelHandler::PickDescription)
        .field("DropDescription", &FreeModeLevelHandler::DropDescription)
        .field("Time", &FreeModeLevelHandler::Time);
  }
};

}  // namespace zorvo
