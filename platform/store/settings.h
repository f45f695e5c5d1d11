#pragma once
// The game's settings store: one per process, opened by the app at start-up (in memory
// until then, so tests and tools run without a file).
#include "platform/store/settings_store.h"

namespace zr {

SettingsStore& settings();

}  // namespace zr
