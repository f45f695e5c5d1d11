#pragma once
// Contact tracker: keeps the partners (objects with their own xCollider) it touches that
// pass its name and tag filter, in order of arrival, and tells its listeners when one
// arrives or leaves. Disabling it ends every contact on both sides.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace zorvo {

class xCollider : public zr::Component {
 public:
  ZR_COMPONENT(xCollider);
  static void describe(zr::ClassBuilder<xCollider>& c);

  using Listener = std::function<void(xCollider* other, bool arrived)>;

  std::vector<std::string> otherName;
  std::vector<std::string> otherTag;
  zr::Handle<xCollider> targetOther;          // state: the last partner that passed the filter
  std::vector<zr::Handle<xCollider>> list;    // state: partners in contact, in order of arrival
  std::vector<Listener> onCollider{[](xCollider*, bool) {}};

  bool in_contact(const xCollider* other) const;

  void on_trigger_enter(zr::Collider& other) override;
  void on_trigger_exit(zr::Collider& other) override;
  void on_collision_enter(const zr::Collision& c) override;
  void on_collision_exit(const zr::Collision& c) override;
  void on_disable() override;

 private:
  bool IsValid(const xCollider* other) const;
  void OnCollider(xCollider* other, bool status);
  void tell(xCollider* other, bool arrived);
};

}  // namespace zorvo
