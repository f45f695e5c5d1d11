#include "platform/scene/assets.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace zr {

namespace {
std::filesystem::path& override_dir() {
  static std::filesystem::path p;
  return p;
}
}  // namespace

void set_assets_dir(std::filesystem::path dir) { override_dir() = std::move(dir); }

std::filesystem::path assets_dir() {
  if (!override_dir().empty()) return override_dir();
  if (const char* env = std::getenv("ZORVO_ASSETS"); env && *env) return env;
  if (const char* env = std::getenv("ZR_ASSETS"); env && *env) return env;
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    for (auto dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
      if (std::filesystem::is_directory(dir / "assets" / "scenes")) return dir / "assets";
  }
#ifdef ZR_SOURCE_DIR
  return std::filesystem::path(ZR_SOURCE_DIR) / "assets";
#else
  return "assets";
#endif
}

std::optional<std::filesystem::path> asset_path(std::string_view relative) {
  const std::filesystem::path rel(relative);
  if (relative.empty() || rel.is_absolute()) return std::nullopt;
  for (const auto& part : rel)
    if (part == "..") return std::nullopt;
  return assets_dir() / rel;
}

std::optional<std::string> read_text_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace zr
