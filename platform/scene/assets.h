#pragma once
// Where content files live: $ZORVO_ASSETS if set, else the source tree's assets/ folder
// (development builds), else assets/ beside the executable's folder.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zr {

std::filesystem::path assets_dir();
void set_assets_dir(std::filesystem::path dir);
// A path below assets/ for a relative name; nullopt when the name would leave the folder
// (absolute paths, "..") so content can never read outside its folder.
std::optional<std::filesystem::path> asset_path(std::string_view relative);
// Reads a whole text file; nullopt when it cannot be read.
std::optional<std::string> read_text_file(const std::filesystem::path& path);

}  // namespace zr
