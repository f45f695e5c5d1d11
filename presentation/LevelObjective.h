#pragma once
// The level's first objective, on screen from the start screen until a few seconds into
// the drive, so a new player knows where to go without finding the help button. The text
// is the manager's current instruction, or on a stunt course its goal.
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace zr {
class Text;
}

namespace zorvo {

class LevelObjective : public zr::Component {
 public:
  ZR_COMPONENT(LevelObjective);
  static void describe(zr::ClassBuilder<LevelObjective>& c);

  zr::Handle<zr::Object> Banner;  // shown while the objective is up
  zr::Handle<zr::Text> Line;      // inside it, the objective's text
  float seconds = 5;             // scaled seconds it stays once driving has begun
  std::vector<std::string> stunt_goals;  // per stunt level: what the course asks for

  void update() override;

 private:
  void show(bool on);
  const std::string* objective() const;
  bool done_ = false;
  bool driving_ = false;
  double drive_began_ = 0;
};

}  // namespace zorvo
