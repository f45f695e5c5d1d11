/*
 * Mirrors the settings store's problem text on the HUD: start shows it at once, update again only
 * when it differs from shown_, and an empty text takes the notice down.
 */
#include "gameplay/SaveNotice.h"

#include "platform/core/object.h"
#include "platform/store/settings.h"
#include "platform/ui/widgets.h"

namespace zorvo {

void SaveNotice::describe(zr::ClassBuilder<SaveNotice>& c) { c.field("toast", &SaveNotice::toast).field("Label", &SaveNotice::Label); }

void SaveNotice::start() { show(zr::settings().problem()); }

void SaveNotice::update() {
  const std::string& notice = zr::settings().problem();
  if (notice != shown_) show(notice);
  // Something the store did once at open (a foreign journal set aside) passes by once.
  if (Toast* t = toast.get())
    if (const std::string once = zr::settings().take_notice(); !once.empty()) t->Show(once);
}

void SaveNotice::show(const std::string& notice) {
  shown_ = notice;
  if (Toast* t = toast.get()) {
    t->set_standing(notice);
    return;
  }
  zr::Object* label = Label.get();
  if (!label) return;
  if (zr::Text* text = label->get<zr::Text>()) text->text = notice;
  label->set_active(!notice.empty());
}

}  // namespace zorvo
