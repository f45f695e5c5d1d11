#include "frontend/Splash.h"

#include "frontend/links.h"
#include "platform/ui/widgets.h"

namespace zorvo {

void Splash::describe(zr::ClassBuilder<Splash>& c) {
  describe_shared(c);
  c.field("PolicyNote", &Splash::PolicyNote).op("Pivacy_policy", &Splash::Pivacy_policy).op("More_Apps", &Splash::More_Apps);
}

// Feedback either way: without a browser (a kiosk, a bare desktop) the player still learns
// where the policy is.
void Splash::Pivacy_policy() {
  std::string address;
  const bool opened = fe::open_link("privacy", &address);
  if (zr::Text* note = PolicyNote.get()) {
    note->text = opened ? std::string("Opening the privacy policy in your browser")
                        : address.empty() ? std::string("The privacy policy cannot be opened here")
                                          : "No browser could be opened. The policy is at " + address;
    note->object().set_active(true);
  }
}
void Splash::More_Apps() { fe::open_link("developer"); }

}  // namespace zorvo
