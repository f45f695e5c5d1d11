#pragma once
// Puts the game's settings writes into the frame: while installed, writes are only staged
// and each frame's writes reach the disk in one transaction at the frame's end, so a row
// of coins costs one disk sync instead of one per key. A commit that failed is retried
// once a second.
#include "platform/core/system.h"

namespace zr {

class SettingsStore;

class SettingsFlush final : public EngineSystem {
 public:
  explicit SettingsFlush(SettingsStore& store);
  ~SettingsFlush() override;
  void after_late_update() override;

 private:
  SettingsStore& store_;
};

// Installs a SettingsFlush for settings() on the engine (once).
void flush_settings_each_frame(Engine& engine);

}  // namespace zr
