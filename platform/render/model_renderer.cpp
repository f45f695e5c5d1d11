/*
 * Lists the four authored fields by name; cached ids and bindings stay unlisted, since the render
 * system rebuilds them.
 */
#include "platform/render/model_renderer.h"

namespace zr {

void ModelRenderer::describe(ClassBuilder<ModelRenderer>& c) {
  c.field("model", &ModelRenderer::model)
      .field("color", &ModelRenderer::color)
      .field("cast_shadow", &ModelRenderer::cast_shadow)
      .field("placeholder_size", &ModelRenderer::placeholder_size);
}

}  // namespace zr
