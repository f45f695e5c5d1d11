#pragma once
// Short messages over the driving screen ("Coins +500", "Low fuel"), one at a time, each
// for a few seconds of real time so they still show while the game stands frozen. A
// standing message (progress not being saved) shows whenever no passing one does.
#include <deque>
#include <string>

#include "platform/core/component.h"

namespace zr {
class Text;
}

namespace zorvo {

class Toast : public zr::Component {
 public:
  ZR_COMPONENT(Toast);
  static void describe(zr::ClassBuilder<Toast>& c);

  static zr::Handle<Toast> instance;  // the HUD's toast, set when it wakes

  zr::Handle<zr::Object> Box;  // shown only while there is a message
  zr::Handle<zr::Text> Line;   // inside it, the message
  float seconds = 2.5f;          // real seconds a passing message stays
  std::string showing;           // what is on screen now ("" for nothing), for checks

  // Queues a message on the HUD's toast, if the scene has one.
  static void post(const std::string& text);
  void Show(std::string text);
  // The standing message; "" clears it.
  void set_standing(const std::string& text);

  void awake() override;
  void update() override;

 private:
  void display(const std::string& text);
  std::deque<std::string> queue_;
  std::string standing_;
  std::string current_;
  double shown_until_ = -1;
};

// Posts its text to the toast each time its object shows (a warning that pops up).
class ToastWhenShown : public zr::Component {
 public:
  ZR_COMPONENT(ToastWhenShown);
  static void describe(zr::ClassBuilder<ToastWhenShown>& c);
  std::string text;
  void on_enable() override { Toast::post(text); }
};

}  // namespace zorvo
