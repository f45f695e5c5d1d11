#include "platform/store/settings_flush.h"

#include "platform/core/engine.h"
#include "platform/store/settings.h"

namespace zr {

SettingsFlush::SettingsFlush(SettingsStore& store) : store_(store) { store_.defer_writes(true); }

SettingsFlush::~SettingsFlush() {
  // Writes made after the last frame still go to disk; from here on each write commits.
  store_.flush();
  store_.defer_writes(false);
}

void SettingsFlush::after_late_update() { store_.flush_when_due(); }

void flush_settings_each_frame(Engine& engine) {
  if (!engine.system<SettingsFlush>()) engine.add_system(std::make_unique<SettingsFlush>(settings()));
}

}  // namespace zr
