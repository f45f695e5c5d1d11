#pragma once
// The loading scene's loader: 1.52 s after its scene opens it loads the main menu in the
// background.
#include <memory>

#include "platform/core/component.h"
#include "platform/core/engine.h"

namespace zorvo {

class splashlaoding : public zr::Component {
 public:
  ZR_COMPONENT(splashlaoding);
  void start() override;
  const zr::SceneLoad* scene_load() const { return load_.get(); }

 private:
  zr::Routine load_menu();
  std::shared_ptr<const zr::SceneLoad> load_;
};

}  // namespace zorvo
