#include "frontend/splash_base.h"

#include "frontend/helpers.h"
#include "gameplay/SaveKeys.h"

namespace zorvo {

namespace {
constexpr int32_t kNextScene = 1;
constexpr float kSplashSeconds = 7;
}  // namespace

void SplashBase::start() {
  if (save::read(keys::agree) != 0) {
    show_picture_and_load();
    return;
  }
  // First launch: the consent panel stays until the player agrees; nothing loads meanwhile.
  fe::set_active(Privacy, true);
  fe::set_active(splashe, false);
}

void SplashBase::Agree() {
  save::write(keys::agree, 1);
  show_picture_and_load();
}

void SplashBase::show_picture_and_load() {
  fe::set_active(Privacy, false);
  fe::set_active(splashe, true);
  start_routine(CR_LoadScene(kNextScene, kSplashSeconds));
}

zr::Routine SplashBase::CR_LoadScene(int32_t _sceneIndex, float duration) {
  co_await zr::wait_seconds(duration);
  load_ = engine().load_scene_async(_sceneIndex);
  // The loaded scene replaces this one, and this routine ends with it.
  while (load_ && !load_->done && !load_->failed) co_await zr::next_frame();
}

}  // namespace zorvo
