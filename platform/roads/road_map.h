#pragma once
// The scene's road graph: a component that names the graph file (below the asset root) of
// the streets it stands on, loaded when its object first wakes. The autopilot, traffic and
// walkers find it with RoadMap::of(engine); a scene without one has no graph.
#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/roads/road_graph.h"

namespace zr {

class Engine;

class RoadMap : public Component {
 public:
  ZR_COMPONENT(RoadMap);
  static void describe(ClassBuilder<RoadMap>& c);

  std::string file;  // e.g. "roads/city.roads.json"

  void awake() override;
  // The loaded graph, or none (no file, or it would not load: see error()).
  const RoadGraph* graph() const { return graph_ ? &*graph_ : nullptr; }
  const std::string& error() const { return error_; }

  // The first active, enabled road map's graph in the scene, or none.
  static const RoadGraph* of(const Engine& engine);

 private:
  void load();
  std::optional<RoadGraph> graph_;
  std::string error_;
  std::string loaded_;  // the file graph_ came from
};

}  // namespace zr
