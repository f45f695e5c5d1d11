#pragma once
// One career level: parallel per-fare arrays (element i belongs to fare i; the level has as
// many fares as Passangers has elements) and one countdown for the whole level.
#include <string>
#include <vector>

#include "platform/core/codec.h"
#include "platform/core/object.h"

namespace zorvo {

struct LevelHandler {
  std::string Name;
  std::vector<zr::Handle<zr::Object>> vehicleSpawnPoints;
  std::vector<zr::Handle<zr::Object>> PassangersSpawnPoint;
  std::vector<zr::Handle<zr::Object>> Passangers;
  std::vector<zr::Handle<zr::Object>> PickPoint;
  std::vector<zr::Handle<zr::Object>> DropPoint;
  float Timer = 0;  // seconds left, counted down in place while driving
  std::vector<std::string> LevelDescription;
  std::vector<std::string> DropDescription;
  // Shares of Timer left at the finish: at least the first, three stars; the second, two.
  std::vector<float> StarShares;

  static void describe(zr::RecordBuilder<LevelHandler>& b) {
    b.field("Name", &LevelHandler::Name)
        .field("vehicleSpawnPoints", &LevelHandler::vehicleSpawnPoints)
        .field("PassangersSpawnPoint", &LevelHandler::PassangersSpawnPoint)
        .field("Passangers", &LevelHandler::Passangers)
        .field("PickPoint", &LevelHandler::PickPoint)
        .field("DropPoint", &LevelHandler::DropPoint)
        .field("Timer", &LevelHandler::Timer)
        .field("LevelDescription", &LevelHandler::LevelDescription)
        .field("DropDescription", &LevelHandler::DropDescription)
        .field("StarShares", &LevelHandler::StarShares);
  }
};

}  // namespace zorvo
