/*
 * Finds controllers by asset name and keeps each parsed one in a process-wide map, so repeated
 * requests share a single read-only definition. A request tries the map first, then checks the
 * name, resolves it under the asset root and parses the file. Only successful loads are stored, so
 * a failed name is tried again on the next request.
 */
#include "platform/anim/controller_library.h"

#include <map>

#include "platform/scene/assets.h"

namespace zr::anim {

namespace {
// Built on first use. std::less<> allows lookup by string_view without making a string.
std::map<std::string, std::shared_ptr<const ControllerDef>, std::less<>>& cache() {
  static std::map<std::string, std::shared_ptr<const ControllerDef>, std::less<>> c;
  return c;
}

void check_name(std::string_view name) {
  auto bad = [&](const char* why) {
    throw ControllerError("animator controller " + std::string(name) + ": the name " + why);
  };
  if (name.empty()) throw ControllerError("animator controller: no file named");
  if (name.front() == '/' || name.find('\\') != std::string_view::npos || name.find(':') != std::string_view::npos)
    bad("must be a path relative to the assets folder");
  size_t start = 0;
  // After the last part, `start` becomes size + 1, which ends the loop.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view part = name.substr(start, end - start);
    if (part == "..") bad("leaves the assets folder");
    if (part.empty() && end != name.size()) bad("has an empty path part");
    start = end + 1;
  }
}
}  // namespace

std::shared_ptr<const ControllerDef> load_controller_asset(std::string_view name) {
  if (auto it = cache().find(name); it != cache().end()) return it->second;
  check_name(name);
  const auto root = asset_root();
  if (root.dir.empty()) throw ControllerError("animator controller " + std::string(name) + ": " + root.error);
  ControllerDef def;
  try {
    const auto path = root.dir / std::string(name);
    // check_name sees only the text of the name; this test covers links on disk.
    if (!real_path_inside(root.dir, path))
      throw ControllerError("animator controller " + std::string(name) + ": leads out of the assets folder through a link");
    def = load_controller_file(path.string());
  } catch (const ControllerError& e) {
    // Name the asset as the scene does, not only the absolute path.
    throw ControllerError(std::string(e.what()) + " (asset " + std::string(name) + ")");
  }
  auto shared = std::make_shared<const ControllerDef>(std::move(def));
  cache().emplace(std::string(name), shared);
  return shared;
}

// Animators that hold a definition keep it alive and unchanged; only later loads read the file
// again.
void clear_controller_cache() { cache().clear(); }

}  // namespace zr::anim
