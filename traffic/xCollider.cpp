#include "traffic/xCollider.h"

#include <algorithm>

#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"

namespace zorvo {

void xCollider::describe(zr::ClassBuilder<xCollider>& c) {
  c.field("otherName", &xCollider::otherName).field("otherTag", &xCollider::otherTag);
}

namespace {
xCollider* tracker_on(zr::Object& o) { return o.get<xCollider>(); }
// A collision names the object carrying the body that was hit; a static collider is its own.
zr::Object& hit_object(const zr::Collision& c) {
  if (c.rigidbody) return c.rigidbody->object();
  return *c.object;
}
}  // namespace

void xCollider::on_trigger_enter(zr::Collider& other) { OnCollider(tracker_on(other.object()), true); }
void xCollider::on_trigger_exit(zr::Collider& other) { OnCollider(tracker_on(other.object()), false); }
void xCollider::on_collision_enter(const zr::Collision& c) {
  if (c.object) OnCollider(tracker_on(hit_object(c)), true);
}
void xCollider::on_collision_exit(const zr::Collision& c) {
  if (c.object) OnCollider(tracker_on(hit_object(c)), false);
}

bool xCollider::in_contact(const xCollider* other) const {
  return std::any_of(list.begin(), list.end(), [&](const zr::Handle<xCollider>& h) { return h.get() == other; });
}

bool xCollider::IsValid(const xCollider* other) const {
  if (!other) return false;
  if (otherName.empty() && otherTag.empty()) return true;
  const zr::Object& o = other->object();
  for (const auto& n : otherName)
    if (o.name() == n) return true;
  for (const auto& t : otherTag)
    if (o.tag() == t) return true;
  return false;
}

void xCollider::tell(xCollider* other, bool arrived) {
  // A listener may add or remove listeners; run the ones present now.
  const auto listeners = onCollider;
  for (const auto& l : listeners)
    if (l) l(other, arrived);
}

void xCollider::OnCollider(xCollider* other, bool status) {
  if (!IsValid(other)) return;
  targetOther = other;
  if (status) {
    if (in_contact(other)) return;
    list.emplace_back(other);
    tell(other, true);
  } else {
    auto it = std::find_if(list.begin(), list.end(), [&](const zr::Handle<xCollider>& h) { return h.get() == other; });
    if (it == list.end()) return;
    list.erase(it);
    tell(other, false);
  }
}

void xCollider::on_disable() {
  // Partners destroyed meanwhile read as none and drop out of both passes.
  for (const auto& h : std::vector<zr::Handle<xCollider>>(list))
    if (xCollider* p = h.get()) p->OnCollider(this, false);
  for (const auto& h : std::vector<zr::Handle<xCollider>>(list)) {
    if (xCollider* p = h.get()) {
      OnCollider(p, false);
    }
  }
  // Handles of destroyed partners can do nothing more; forget them too.
  std::erase_if(list, [](const zr::Handle<xCollider>& h) { return !h.get(); });
}

}  // namespace zorvo
