#pragma once
// The splash scene's splash, the variant with the privacy page and the developer's store page.
#include "frontend/splash_base.h"

namespace zr {
class Text;
}

namespace zorvo {

class Splash : public SplashBase {
 public:
  ZR_COMPONENT(Splash);
  static void describe(zr::ClassBuilder<Splash>& c);

  zr::Handle<zr::Text> PolicyNote;  // what the policy button did: a browser opened, or where the page is

  void Pivacy_policy();
  void More_Apps();
};

}  // namespace zorvo
