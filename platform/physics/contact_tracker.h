#pragma once
// Turns the touching pairs of each physics step into entry / stay / exit events.
// Colliders are named by their registration serials, so the event order is fixed by the
// order in which colliders joined the world, never by Bullet's internal pair order.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace zr {

enum class ContactPhase : uint8_t { Enter, Stay, Exit };

struct ContactPair {
  uint32_t a = 0;  // a < b
  uint32_t b = 0;
  bool trigger = false;
  auto operator<=>(const ContactPair&) const = default;
};

struct ContactPoint {
  glm::vec3 point{0};
  glm::vec3 normal{0, 1, 0};  // from b towards a
};

struct ContactEvent {
  ContactPhase phase = ContactPhase::Enter;
  ContactPair pair;
  ContactPoint contact;
};

class ContactTracker {
 public:
  // Reports that a and b touch in this step (any order; repeats are merged, first point wins).
  void touch(uint32_t a, uint32_t b, bool trigger, ContactPoint contact);
  // Compares this step's pairs with the last step's and appends the events in their fixed
  // order: trigger entries, trigger stays, trigger exits, then collision entries and exits.
  // Each group is sorted by pair. Stay is sent for pairs that touched in the last step too.
  void finish_step(std::vector<ContactEvent>& out);
  // A collider left the world: its pairs end now. Appends one exit per pair, sorted.
  void remove(uint32_t id, std::vector<ContactEvent>& out);
  bool touching(const ContactPair& p) const;
  size_t pair_count() const { return live_.size(); }
  void clear();

 private:
  struct Entry {
    ContactPair pair;
    ContactPoint contact;
  };
  std::vector<Entry> live_;   // pairs after the last finished step, sorted
  std::vector<Entry> fresh_;  // pairs reported in this step
  // finish_step's sorting buckets, kept so a step allocates nothing:
  // trigger enter, stay, exit; collision enter, exit.
  std::vector<ContactEvent> groups_[5];
};

}  // namespace zr
