#pragma once
// Where the player's data (settings.db) lives. The resolution is a pure function of its
// inputs so every branch is testable; data_dir_from_environment() reads the real ones.
#include <filesystem>
#include <optional>
#include <string_view>

namespace zr {

inline constexpr std::string_view kSettingsFileName = "settings.db";

// The environment variables that take part, each unset when std::nullopt.
struct DataDirEnv {
  std::optional<std::string_view> zorvo_data_dir;  // ZORVO_DATA_DIR
  std::optional<std::string_view> xdg_data_home;   // XDG_DATA_HOME
  std::optional<std::string_view> home;            // HOME
};

// First that applies: the --data-dir value, ZORVO_DATA_DIR, $XDG_DATA_HOME/zorvo,
// $HOME/.local/share/zorvo. Empty values count as unset; a relative XDG_DATA_HOME is
// ignored (the XDG rule). std::nullopt when nothing applies: run with in-memory settings.
std::optional<std::filesystem::path> default_data_dir(std::optional<std::string_view> override_dir,
                                                      const DataDirEnv& env);

// The same, with env read from the process environment.
std::optional<std::filesystem::path> default_data_dir(std::optional<std::string_view> override_dir);

}  // namespace zr
