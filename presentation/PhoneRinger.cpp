/*
 * Enabling notes the real time and starts the looping ring; disabling stops it. In between, each
 * update turns the time since then into a pulse that show_pulse applies to the halo. Size and
 * alpha are worked out from the values read in awake, so the changes do not pile up.
 */
#include "presentation/PhoneRinger.h"

#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace zorvo {

void PhoneRinger::describe(zr::ClassBuilder<PhoneRinger>& c) {
  c.field("Ring", &PhoneRinger::Ring)
      .field("Halo", &PhoneRinger::Halo)
      .field("beat", &PhoneRinger::beat)
      .field("grow", &PhoneRinger::grow)
      .field("pulse", &PhoneRinger::pulse);
}

void PhoneRinger::awake() {
  if (zr::Object* halo = Halo.get()) {
    if (auto* rt = halo->get<zr::RectTransform>()) halo_size_ = rt->size_delta;
    if (auto* img = halo->get<zr::Image>()) halo_alpha_ = img->color.a;
  }
}

void PhoneRinger::on_enable() {
  rang_at_ = engine().time().real_time;
  pulse = 0;
  show_pulse();
  if (zr::AudioSource* ring = Ring.get()) {
    ring->loop = true;
    if (ring->active_and_enabled()) ring->play();
  }
}

void PhoneRinger::update() {
  const double since = engine().time().real_time - rang_at_;
  // A beat that is zero, negative or NaN becomes 0.05, so the division below stays valid.
  const double b = beat > 0.05f ? beat : 0.05;
  // With a beat of 0.9, 1.35 s gives 0.45 / 0.9 = 0.5.
  pulse = static_cast<float>(std::fmod(since, b) / b);
  show_pulse();
}

void PhoneRinger::on_disable() {
  if (zr::AudioSource* ring = Ring.get()) ring->stop();
}

void PhoneRinger::show_pulse() {
  zr::Object* halo = Halo.get();
  if (!halo) return;
  if (auto* rt = halo->get<zr::RectTransform>()) rt->size_delta = halo_size_ * (1.0f + grow * pulse);
  if (auto* img = halo->get<zr::Image>()) img->color.a = halo_alpha_ * (1.0f - pulse);
}

}  // namespace zorvo
