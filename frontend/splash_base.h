#pragma once
// What the two splash variants share: the consent check at start-up, Agree, and the timed
// load of the next scene. They differ only in which web pages they open.
#include <memory>

#include "platform/core/component.h"
#include "platform/core/engine.h"

namespace zorvo {

class SplashBase : public zr::Component {
 public:
  zr::Handle<zr::Object> Privacy;  // the consent panel
  zr::Handle<zr::Object> splashe;  // the splash picture

  void start() override;
  void Agree();

  // The background load this splash started, or none yet (the loading bar reads it).
  const zr::SceneLoad* scene_load() const { return load_.get(); }

 protected:
  template <class T>
  static void describe_shared(zr::ClassBuilder<T>& c) {
    c.field("Privacy", &T::Privacy).field("splashe", &T::splashe).op("Agree", &T::Agree);
  }

 private:
  void show_picture_and_load();
  zr::Routine CR_LoadScene(int32_t _sceneIndex, float duration);

  std::shared_ptr<const zr::SceneLoad> load_;
};

}  // namespace zorvo
