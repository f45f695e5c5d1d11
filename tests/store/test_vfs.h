#pragma once
// An SQLite VFS for the store's tests, over the default one, that can make the disk fail:
//  - full: every write reports a full disk (no_room_for_index: so does mapping the
//    journal's index, as on a disk that was full before the game started);
//  - read_only: files open read-only and new files cannot be made (a read-only folder);
//  - power loss: after a chosen number of writes, syncs and truncations the power goes;
//    every call from then on fails, and lose_unsynced() puts each file back as the disk
//    last synced it (optionally keeping a random prefix of the unsynced writes, the way
//    a disk writes some of its cache before the power goes). Syncs are not passed on to
//    the disk: what counts as synced is kept here, which makes each simulated loss cheap.
#include <random>

namespace zr::test {

inline constexpr const char* kTestVfs = "zr_test_vfs";

struct VfsFaults {
  bool full = false;
  bool no_room_for_index = false;  // the journal's index (-shm) cannot be mapped: a disk full at open
  bool read_only = false;
  long lose_power_after = -1;  // writes, syncs and truncations still allowed; -1: never
  bool power_lost = false;
  long operations = 0;  // writes, syncs and truncations since reset()
  long syncs = 0;       // syncs since reset()
};

// Registers the VFS (once) and returns its controls.
VfsFaults& test_vfs();
// Clears every fault and forgets what was unsynced.
void reset_test_vfs();
// Undoes the writes not yet synced (all of them, or with keep_prefix a random number of
// the earliest), then lets calls succeed again. Returns how many writes were dropped.
long lose_unsynced(std::mt19937* keep_prefix = nullptr);

}  // namespace zr::test
