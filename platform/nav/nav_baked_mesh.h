#pragma once
// Names the file (below the asset root) that holds this scene's navmesh baked ahead. When
// the scene's walkable geometry and the bake settings still match the file's key, the
// navigation system loads it instead of baking; otherwise it bakes at load and says so.
// `zorvo --bake-nav SCENE` writes the file.
#include <string>

#include "platform/core/component.h"

namespace zr {

class NavBakedMesh : public Component {
 public:
  ZR_COMPONENT(NavBakedMesh);
  static void describe(ClassBuilder<NavBakedMesh>& c) { c.field("file", &NavBakedMesh::file); }

  std::string file;  // e.g. "city/city.navmesh"
};

}  // namespace zr
