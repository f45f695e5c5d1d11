#include "presentation/srcollTexture.h"

#include "platform/core/engine.h"

namespace zorvo {

void srcollTexture::describe(zr::ClassBuilder<srcollTexture>& c) {
  c.field("scrollSpeed", &srcollTexture::scrollSpeed).field("rend", &srcollTexture::rend);
}

void srcollTexture::start() { rend = object().get<zr::MeshRenderer>(); }

void srcollTexture::update() {
  zr::MeshRenderer* r = rend.get();
  if (!r) return;
  // Double until the product, so a long session keeps the fraction.
  const double offset = engine().time().time * static_cast<double>(scrollSpeed);
  r->set_texture_offset("_MainTex", zr::Vec2(static_cast<float>(offset), 0));
}

}  // namespace zorvo
