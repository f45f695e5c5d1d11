#pragma once
// A line on the HUD while the player's progress is not being saved (a full disk, a
// read-only settings file). It shows the settings store's own notice, as the toast's
// standing message when the HUD has a toast, and goes away as soon as saving works again.
// A one-off notice of the store's (a journal of another file set aside) passes by once.
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "gameplay/Toast.h"

namespace zorvo {

class SaveNotice : public zr::Component {
 public:
  ZR_COMPONENT(SaveNotice);
  zr::Handle<Toast> toast;       // where the notice shows; without one, on Label
  zr::Handle<zr::Object> Label;  // an object with a Text, shown only while there is a notice
  static void describe(zr::ClassBuilder<SaveNotice>& c);
  void start() override;
  void update() override;

 private:
  void show(const std::string& notice);
  std::string shown_;
};

}  // namespace zorvo
