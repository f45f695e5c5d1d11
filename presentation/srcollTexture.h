#pragma once
// Scrolls the main texture sideways by the game clock: the offset follows the absolute
// scaled time, so an object enabled late is already where one running from the start would be.
#include "platform/core/component.h"
#include "platform/render/mesh_renderer.h"

namespace zorvo {

class srcollTexture : public zr::Component {
 public:
  ZR_COMPONENT(srcollTexture);
  static void describe(zr::ClassBuilder<srcollTexture>& c);
  float scrollSpeed = -0.5f;  // texture widths per scaled second
  zr::Handle<zr::MeshRenderer> rend;

  void start() override;
  void update() override;
};

}  // namespace zorvo
