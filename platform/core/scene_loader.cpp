/*
 * Swaps scenes at the end of a frame or at once, building the new one in one go or a slice per
 * frame. Both ways build in staging first, then unload the old scene, record the new name, commit
 * and tell the engine. A failure while building therefore comes before the old scene is unloaded.
 */
#include "platform/core/scene_loader.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace zr {

std::string SceneLoader::scene_for_index(int index) const {
  if (index < 0 || index >= static_cast<int>(build_list_.size())) return {};
  return build_list_[index];
}

int SceneLoader::build_index() const {
  for (size_t i = 0; i < build_list_.size(); ++i)
    if (build_list_[i] == scene_name_) return static_cast<int>(i);
  return -1;
}

void SceneLoader::load(int build_index) {
  const std::string name = scene_for_index(build_index);
  if (name.empty()) {
    log_line("no scene at build index " + std::to_string(build_index));
    return;
  }
  load(name);
}

std::shared_ptr<const SceneLoad> SceneLoader::load_async(std::string_view name) {
  auto status = std::make_shared<SceneLoad>();
  status->scene = std::string(name);
  if (!source_) {
    status->failed = status->done = true;
    status->error = "no scene source";
    return status;
  }
  if (job_) {  // one background load at a time: the newer request wins
    // The replaced request's status is finished as failed so that its holder stops waiting, and
    // its half-built objects are cleared before the next job starts.
    job_.reset();
    job_status_->failed = job_status_->done = true;
    job_status_->error = "replaced by a newer load";
    engine_.clear_staging();
  }
  start_job(source_(engine_, status->scene), status);
  return status;
}

std::shared_ptr<const SceneLoad> SceneLoader::load_async(int build_index) {
  const std::string name = scene_for_index(build_index);
  if (name.empty()) {
    auto status = std::make_shared<SceneLoad>();
    status->failed = status->done = true;
    status->error = "no scene at build index " + std::to_string(build_index);
    log_line(status->error);
    return status;
  }
  return load_async(name);
}

void SceneLoader::start_job(std::unique_ptr<SceneJob> job, std::shared_ptr<SceneLoad> status) {
  job_template_mark_ = engine_.template_roots().size();
  job_ = std::move(job);
  job_status_ = std::move(status);
  job_scene_ = job_status_->scene;
}

void SceneLoader::end_of_frame() {
  if (job_) {
    step_job();
  } else if (!pending_.empty()) {
    // Emptied before loading, so a load() called from the new scene's hooks is kept for a later
    // frame.
    std::string name = std::move(pending_);
    pending_.clear();
    std::string error;
    load_now(name, &error);
  }
}

void SceneLoader::step_job() {
  // One slice per frame; the old scene runs on until the new one is ready.
  const bool built = job_->step(engine_);
  job_status_->progress = job_->progress();
  // Tested before built, so a job that reports both counts as failed.
  if (job_->failed()) {
    job_status_->failed = job_status_->done = true;
    job_status_->error = job_->error();
    log_line(job_->error());
    engine_.clear_staging();
    job_.reset();
    return;
  }
  if (!built) return;
  auto job = std::move(job_);
  // The mark is the number of template roots before the job started: with 5 then and 3 added
  // since, 5 separates old from new.
  engine_.unload_previous(job_template_mark_);
  // Set before commit, which activates objects, so their hooks already read the new name.
  scene_name_ = job_scene_;
  job->commit(engine_);
  job_status_->progress = 1;
  job_status_->done = true;
  engine_.scene_loaded();
}

bool SceneLoader::load_now(std::string_view name, std::string* error) {
  if (!source_) {
    if (error) *error = "no scene source";
    return false;
  }
  const size_t mark = engine_.template_roots().size();
  auto job = source_(engine_, std::string(name));
  // step() does the work inside the condition; the loop ends when the job is built or has failed.
  while (!job->failed() && !job->step(engine_)) {
  }
  if (job->failed()) {
    log_line(job->error());
    if (error) *error = job->error();
    engine_.clear_staging();
    return false;
  }
  engine_.unload_previous(mark);
  scene_name_ = std::string(name);
  job->commit(engine_);
  engine_.scene_loaded();
  return true;
}

}  // namespace zr
