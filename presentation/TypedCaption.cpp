#include "presentation/TypedCaption.h"

#include "platform/ui/widgets.h"

namespace zorvo {

std::vector<std::string_view> letters_of(std::string_view text) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < text.size()) {
    size_t j = i + 1;
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead >= 0xC0)  // a lead byte takes its continuation bytes with it (at most three)
      while (j < text.size() && j < i + 4 && (static_cast<unsigned char>(text[j]) & 0xC0) == 0x80) ++j;
    out.push_back(text.substr(i, j - i));
    i = j;
  }
  return out;
}

void TypedCaption::on_enable() {
  zr::Text* label = object().get<zr::Text>();
  if (!label) return;
  message = label->text;
  label->text.clear();
  typing_ = true;
  typing_id_ = start_routine(TypeText());
}

// Switched off mid-caption, the label gets its whole text back, so the next enable types
// all of it rather than the part already shown.
void TypedCaption::on_disable() {
  if (!typing_) return;
  typing_ = false;
  stop_routine(typing_id_);
  if (zr::Text* label = object().get<zr::Text>()) label->text = message;
}

zr::Routine TypedCaption::TypeText() {
  // The message is copied: letters point into it while the field may be rewritten.
  const std::string text = message;
  for (std::string_view letter : letters_of(text)) {
    if (zr::Text* label = object().get<zr::Text>()) label->text.append(letter);
    co_await zr::next_frame();
    co_await zr::wait_seconds(letterPause);
  }
  typing_ = false;
}

}  // namespace zorvo
