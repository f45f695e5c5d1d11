#pragma once
// Scene switching for the engine: which scene runs, the build list of scene names, a switch
// at the end of a frame, a load now, and a background load a slice per frame (the old scene
// runs on until the new one is built). The files themselves are read by a SceneSource the
// scene module installs (platform/scene/scene_file.h).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zr {

class Engine;

// A scene being built from a file; the scene module implements it.
class SceneJob {
 public:
  virtual ~SceneJob() = default;
  // Does a slice of the work; returns true when every object is built (staged, inactive).
  virtual bool step(Engine& engine) = 0;
  virtual float progress() const = 0;   // 0..1
  virtual bool failed() const = 0;
  virtual const std::string& error() const = 0;
  // Moves the built roots into the scene and activates them, in file order.
  virtual void commit(Engine& engine) = 0;
};
using SceneSource = std::function<std::unique_ptr<SceneJob>(Engine&, const std::string& scene_name)>;

// Progress of a background load.
struct SceneLoad {
  std::string scene;
  float progress = 0;
  bool done = false;
  bool failed = false;
  std::string error;
};

class SceneLoader {
 public:
  explicit SceneLoader(Engine& engine) : engine_(engine) {}
  SceneLoader(const SceneLoader&) = delete;
  SceneLoader& operator=(const SceneLoader&) = delete;

  void set_source(SceneSource source) { source_ = std::move(source); }
  void set_build_list(std::vector<std::string> names) { build_list_ = std::move(names); }
  const std::vector<std::string>& build_list() const { return build_list_; }

  // At the end of this frame. Unknown build indexes are logged and ignored.
  void load(std::string_view name) { pending_ = std::string(name); }
  void load(int build_index);
  std::shared_ptr<const SceneLoad> load_async(std::string_view name);
  std::shared_ptr<const SceneLoad> load_async(int build_index);
  bool load_now(std::string_view name, std::string* error);

  const std::string& scene_name() const { return scene_name_; }
  // The scene being loaded in slices or waiting to be switched to; empty when none.
  const std::string& loading() const { return job_ ? job_scene_ : pending_; }
  int build_index() const;

  // End of the engine's frame: one slice of a background load, or a pending switch.
  void end_of_frame();

 private:
  std::string scene_for_index(int index) const;
  void start_job(std::unique_ptr<SceneJob> job, std::shared_ptr<SceneLoad> status);
  void step_job();

  Engine& engine_;
  SceneSource source_;
  std::vector<std::string> build_list_;
  std::string scene_name_;
  std::string pending_;
  std::unique_ptr<SceneJob> job_;
  std::shared_ptr<SceneLoad> job_status_;
  std::string job_scene_;
  size_t job_template_mark_ = 0;
};

}  // namespace zr
