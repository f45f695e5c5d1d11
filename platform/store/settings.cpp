/*
 * Hands out one lazily built store, reopening it in memory if closed.
 */
#include "platform/store/settings.h"

namespace zr {

SettingsStore& settings() {
  static SettingsStore store;
  if (!store.is_open()) store.open_in_memory();
  return store;
}

}  // namespace zr
