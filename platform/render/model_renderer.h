#pragma once
// Draws a model file (.glb below the asset root) at its object. Nodes of the model named like
// an object below this one follow that object's position and rotation (not its scale), so
// the scene's rig (wheels the vehicle turns, limbs the poses move) moves the model's parts;
// a node whose object is inactive is hidden with its children. A model that cannot be read
// is drawn as a placeholder box of `placeholder_size` standing on the object.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/render/draw_list.h"

namespace zr {

class Object;

class ModelRenderer : public Component {
 public:
  ZR_COMPONENT(ModelRenderer);
  std::string model;          // e.g. "models/rickshaw_classic.glb"
  Color color{1, 1, 1, 1};    // tints the whole model
  bool cast_shadow = false;   // a soft blob on the ground under the model
  Vec3 placeholder_size{1, 1, 1};
  static void describe(ClassBuilder<ModelRenderer>& c);

  // Resolved by the render system, kept while `model` stays the same.
  ModelId cached_model = kNoModel;
  std::string cached_name;
  std::vector<Handle<Object>> bound;  // per model node; none for nodes without an object
  std::vector<char> has_binding;      // per model node: an object of its name was found
  Handle<Object> bound_for;           // the object the bindings were made under (copies rebind)
};

}  // namespace zr
