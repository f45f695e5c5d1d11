#pragma once
// Start-up shared by the game, the headless runs and the tests: every engine system
// installed, the settings store and the log opened. Component classes are registered by
// zorvo::register_game_components (game/register.h).
#include <filesystem>
#include <optional>
#include <string>

namespace zr {

class Engine;

// Physics, navigation, audio (silent without a device) and the other per-engine systems.
void install_systems(Engine& engine, bool with_audio_device);
// Opens the settings store and the log file in the data folder (memory only when none).
void open_user_data(const std::optional<std::filesystem::path>& data_dir);

}  // namespace zr
