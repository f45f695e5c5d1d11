/*
 * Adds two link operations to the part registered by describe_shared; each opens a page by its key
 * in fe::open_link.
 */
#include "frontend/Splash.h"

#include "frontend/links.h"

namespace zorvo {

void Splash::describe(zr::ClassBuilder<Splash>& c) {
  describe_shared(c);
  c.op("Pivacy_policy", &Splash::Pivacy_policy).op("More_Apps", &Splash::More_Apps);
}

void Splash::Pivacy_policy() { fe::open_link("privacy"); }
void Splash::More_Apps() { fe::open_link("developer"); }

}  // namespace zorvo
