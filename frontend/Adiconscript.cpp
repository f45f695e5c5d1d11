#include "frontend/Adiconscript.h"

#include "platform/core/log.h"
#include "platform/services/open_url.h"

namespace zorvo {

void Adiconscript::describe(zr::ClassBuilder<Adiconscript>& c) { c.op("Ad_icon", &Adiconscript::Ad_icon); }

void Adiconscript::Ad_icon(std::string url) {
  // Store pages are https; anything else in a scene is a mistake, not a page to open.
  if (url.rfind("https://", 0) != 0) {
    zr::log_line("Adiconscript on " + object().path() + ": not an https address: " + url);
    return;
  }
  zr::open_url(url);
}

}  // namespace zorvo
