/*
 * Gathers the touching pairs of a step in fresh_ and compares them with live_, the sorted pairs of
 * the step before, to tell new, continuing and ended contacts apart. Sorting both lists lets one
 * linear merge do this and lets touching search by bisection. The merged step then becomes live_.
 */
#include "platform/physics/contact_tracker.h"

#include <algorithm>

namespace zr {

void ContactTracker::touch(uint32_t a, uint32_t b, bool trigger, ContactPoint contact) {
  if (a == b) return;
  // Swapping the ids turns the normal round, as it must point from b towards a: (7, 3) with n is
  // stored as (3, 7) with -n.
  if (a > b) {
    std::swap(a, b);
    contact.normal = -contact.normal;
  }
  fresh_.push_back({ContactPair{a, b, trigger}, contact});
}

void ContactTracker::finish_step(std::vector<ContactEvent>& out) {
  // Stability matters: among equal pairs the first reported stays first, and unique keeps that
  // one.
  std::stable_sort(fresh_.begin(), fresh_.end(), [](const Entry& x, const Entry& y) { return x.pair < y.pair; });
  fresh_.erase(std::unique(fresh_.begin(), fresh_.end(), [](const Entry& x, const Entry& y) { return x.pair == y.pair; }),
               fresh_.end());

  // Merge the two sorted lists into the five groups.
  for (auto& g : groups_) g.clear();
  size_t i = 0, j = 0;
  while (i < live_.size() || j < fresh_.size()) {
    // With live {1-2, 1-4} and fresh {1-4, 2-3}, 1-2 exits, 1-4 continues and 2-3 enters.
    if (j == fresh_.size() || (i < live_.size() && live_[i].pair < fresh_[j].pair)) {
      const auto& e = live_[i++];
      groups_[e.pair.trigger ? 2 : 4].push_back({ContactPhase::Exit, e.pair, e.contact});
    } else if (i == live_.size() || fresh_[j].pair < live_[i].pair) {
      const auto& e = fresh_[j++];
      groups_[e.pair.trigger ? 0 : 3].push_back({ContactPhase::Enter, e.pair, e.contact});
    } else {
      const auto& e = fresh_[j++];
      ++i;
      if (e.pair.trigger) groups_[1].push_back({ContactPhase::Stay, e.pair, e.contact});
    }
  }
  // The merge walks pairs in order, so each group is already sorted.
  for (auto& g : groups_) out.insert(out.end(), g.begin(), g.end());
  live_.swap(fresh_);
  fresh_.clear();
}

void ContactTracker::remove(uint32_t id, std::vector<ContactEvent>& out) {
  auto gone = [id](const Entry& e) { return e.pair.a == id || e.pair.b == id; };
  for (const auto& e : live_)
    if (gone(e)) out.push_back({ContactPhase::Exit, e.pair, e.contact});
  live_.erase(std::remove_if(live_.begin(), live_.end(), gone), live_.end());
  // Pairs already reported in a step that is being gathered die with it too.
  fresh_.erase(std::remove_if(fresh_.begin(), fresh_.end(), gone), fresh_.end());
}

bool ContactTracker::touching(const ContactPair& p) const {
  auto it = std::lower_bound(live_.begin(), live_.end(), p, [](const Entry& e, const ContactPair& k) { return e.pair < k; });
  return it != live_.end() && it->pair == p;
}

void ContactTracker::clear() {
  live_.clear();
  fresh_.clear();
}

}  // namespace zr
