/*
 * Callers add messages through post or Show, and update puts them on screen: the current message
 * until its time is up, then the next in the queue, then the standing text. post reaches a toast
 * only after awake has stored it in instance.
 */
#include "gameplay/Toast.h"

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace zorvo {

zr::Handle<Toast> Toast::instance;

namespace {
// Enough to never drop a real message; a runaway caller cannot grow it without bound.
constexpr size_t kMaxQueued = 8;
}  // namespace

void Toast::describe(zr::ClassBuilder<Toast>& c) {
  c.field("Box", &Toast::Box).field("Line", &Toast::Line).field("seconds", &Toast::seconds).field("showing", &Toast::showing).op("Show", &Toast::Show);
}

void ToastWhenShown::describe(zr::ClassBuilder<ToastWhenShown>& c) { c.field("text", &ToastWhenShown::text); }

void Toast::post(const std::string& text) {
  if (Toast* t = instance.get()) t->Show(text);
}

void Toast::awake() {
  instance = this;
  display("");
}

void Toast::Show(std::string text) {
  if (text.empty()) return;
  // When the queue is full, the oldest waiting message makes room for the new one.
  if (queue_.size() >= kMaxQueued) queue_.pop_front();
  queue_.push_back(std::move(text));
}

void Toast::set_standing(const std::string& text) { standing_ = text; }

void Toast::update() {
  const double now = engine().time().real_time;
  // Expiry comes before the refill, so the next message takes over in the same frame and the
  // standing text never flashes between two queued ones.
  if (!current_.empty() && now >= shown_until_) current_.clear();
  if (current_.empty() && !queue_.empty()) {
    current_ = std::move(queue_.front());
    queue_.pop_front();
    shown_until_ = now + seconds;
  }
  const std::string& want = current_.empty() ? standing_ : current_;
  if (want != showing) display(want);
}

void Toast::display(const std::string& text) {
  showing = text;
  if (zr::Text* t = Line.get()) t->text = text;
  if (zr::Object* box = Box.get()) box->set_active(!text.empty());
}

}  // namespace zorvo
