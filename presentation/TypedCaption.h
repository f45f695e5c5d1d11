#pragma once
// What the two typewriter captions share: each time the object is enabled, the text label on
// it is emptied and typed again letter by letter, one frame plus letterPause scaled seconds
// per letter. Letters are whole code points, so UTF-8 texts never show half a character.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"

namespace zorvo {

// The code points of a UTF-8 text, each as its own bytes; a stray byte counts as one letter.
std::vector<std::string_view> letters_of(std::string_view text);

class TypedCaption : public zr::Component {
 public:
  float letterPause = 0.2f;
  std::string message;

  bool typing() const { return typing_; }

  void on_enable() override;
  void on_disable() override;

 protected:
  template <class T>
  static void describe_caption(zr::ClassBuilder<T>& c) {
    c.field("letterPause", &TypedCaption::letterPause).field("message", &TypedCaption::message);
  }

 private:
  zr::Routine TypeText();
  zr::RoutineId typing_id_;
  bool typing_ = false;
};

}  // namespace zorvo
