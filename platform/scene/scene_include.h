#pragma once
// Putting one scene together from several files, before anything is built.
//
// A scene file (and any file it includes) may hold:
//   "include":     ["scenes/gameplay/hud.json", ...]   files, relative to assets/, taken in order
//   "templates":   [ <object>, ... ]
//   "objects":     [ <object>, ... ]
//   "children_of": [ {"object": "Places", "children": [ <object>, ... ]}, ... ]
//   "records":     [ {"object": "Manager", "component": "Zorvo_GameManager",
//                     "field": "_levelHandler", "index": 0, "value": {...}}, ... ]
// Order: each included file comes, whole and depth first, before the including file's own
// templates and objects, so the root objects of the scene are those of the include list in
// its order, then the file's own. After every file is read, "children_of" entries add
// children to an object of any file (after its own children, in include order), then
// "records" put elements into a list field of a component on an object of any file: at
// "index" when given (an index taken twice, or one that leaves an earlier place empty, is an
// error), else after the last element so far. References inside values are object paths
// resolved when the whole scene is built, so they may point into any file.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace zr {

// Bounds on what one scene may hold, at ten times the largest shipped scene (the gameplay
// scene: 50 includes, 4,209 objects; the longest array, 137 elements, is in the city; the
// object cap at a hundred times, since the benchmarks play cities of 64 times its objects,
// about a second's load), so a runaway or hostile file is refused with an error instead of
// taking minutes and gigabytes to build. Lists of objects count against the object cap, every other array
// against the element cap. A file may be included once per scene.
constexpr size_t kMaxSceneIncludes = 500;
constexpr size_t kMaxSceneObjects = 420900;
constexpr size_t kMaxSceneArrayElements = 1370;

// A bad scene file: the message names the file, the object path and the field.
struct SceneFileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A file as it was when read: a later load may reuse what was made from it while its size
// and modification time stay the same.
struct FileStamp {
  std::filesystem::path path;
  std::uintmax_t size = 0;
  std::filesystem::file_time_type modified{};
  bool operator==(const FileStamp&) const = default;
};
// The stamp of a file now, or nullopt when it cannot be had.
std::optional<FileStamp> stamp_file(const std::filesystem::path& path);

struct SceneAssembly {
  // {"templates": [...], "objects": [...]}: the whole scene as one file would say it.
  nlohmann::json doc;
  // Which file each root object and each added child came from (its children too).
  std::vector<std::pair<nlohmann::json::json_pointer, std::string>> object_files;
  // Which file each element put in by a record came from.
  struct RecordSource {
    nlohmann::json::json_pointer component;  // the component entry holding the field
    std::string field;
    size_t index = 0;
    std::string file;
  };
  std::vector<RecordSource> record_sources;
  // Every included file, stamped just before it was read (all_stamped: none was missed).
  std::vector<FileStamp> includes;
  bool all_stamped = true;
  size_t objects = 0;  // in the objects and templates, children included
};

// Parses `text` (the contents of `file`), reads its includes and puts the scene together.
// Throws SceneFileError.
SceneAssembly assemble_scene(const std::string& file, const std::string& text);

// "syntax error at line 3, column 7: <what the parser says>".
std::string syntax_error_text(const std::string& text, const nlohmann::json::parse_error& e);

}  // namespace zr
