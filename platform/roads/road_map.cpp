/*
 * Loads the graph named by `file` and keeps either the result or an error. Waking and `of` both go
 * through `load`, which does work only when the name has changed. A reload replaces the graph, so
 * pointers from `of` should not be kept across a change of `file`.
 */
#include "platform/roads/road_map.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/scene/assets.h"

namespace zr {

void RoadMap::describe(ClassBuilder<RoadMap>& c) { c.field("file", &RoadMap::file); }

void RoadMap::awake() { load(); }

void RoadMap::load() {
  // A failure counts as loaded too, so a bad file is read and logged once, not on every query.
  if (loaded_ == file && (graph_ || !error_.empty())) return;
  loaded_ = file;
  graph_.reset();
  error_.clear();
  const auto path = asset_path(file);
  if (file.empty() || !path) {
    error_ = "RoadMap on " + object().path() + ": field \"file\" does not name a file below the assets folder";
  } else {
    RoadLoadResult r = load_road_graph(path->string());
    if (r.graph) {
      r.graph->file = file;  // messages name it as the scene does
      graph_ = std::move(r.graph);
    } else {
      error_ = r.error;
    }
  }
  if (!error_.empty()) log_line("roads: " + error_);
}

const RoadGraph* RoadMap::of(const Engine& engine) {
  RoadMap* m = engine.find<RoadMap>();
  if (!m || !m->enabled()) return nullptr;
  m->load();  // the file may have been set after it woke
  return m->graph();
}

}  // namespace zr
