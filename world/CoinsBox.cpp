/*
 * Keeps a running coin count and rewrites the label after each change, so the two stay in step.
 */
#include "world/CoinsBox.h"

#include <string>

#include "platform/ui/widgets.h"

namespace zorvo {

zr::Handle<CoinsBox> CoinsBox::instance;

void CoinsBox::describe(zr::ClassBuilder<CoinsBox>& c) {
  c.field("label", &CoinsBox::label).field("coins", &CoinsBox::coins).op("add", &CoinsBox::add);
}

void CoinsBox::start() {
  instance = this;
  // Replaces the label's scene text before any coin arrives.
  show();
}

void CoinsBox::add(int32_t amount) {
  coins += amount;
  show();
}

void CoinsBox::show() {
  if (zr::Text* t = label.get()) t->text = std::to_string(coins);
}

}  // namespace zorvo
