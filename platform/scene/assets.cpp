#include "platform/scene/assets.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/core/log.h"

namespace zr {

namespace fs = std::filesystem;

AssetRoot find_asset_root(const AssetRootPlaces& places) {
  AssetRoot out;
  auto is_dir = [](const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
  };
  // Named by the player: it is what they asked for, so a wrong one is an error, not a skip.
  auto named = [&](const fs::path& dir, const char* by) {
    if (is_dir(dir)) out.dir = dir.lexically_normal(), out.found_by = by;
    else out.error = std::string("asset folder ") + dir.string() + " (from " + by + ") is not a folder";
    return out;
  };
  if (!places.flag.empty()) return named(places.flag, "--assets");
  if (!places.env.empty()) return named(places.env, "$ZORVO_ASSETS");

  std::string looked = "--assets not given; $ZORVO_ASSETS not set";
  if (places.exe_dir.empty()) {
    looked += "; the executable's folder is unknown";
  } else {
    const std::pair<fs::path, const char*> found[] = {
        {places.exe_dir / "assets", "beside the executable"},
        {places.exe_dir / ".." / "share" / "zorvo" / "assets", "installed data folder"},
    };
    for (const auto& [dir, by] : found) {
      const fs::path normal = dir.lexically_normal();
      if (is_dir(normal / "scenes")) {
        out.dir = normal;
        out.found_by = by;
        return out;
      }
      looked += "; " + normal.string() + (is_dir(normal) ? " has no scenes/ folder" : " does not exist");
    }
  }
  out.error = "no asset folder found (" + looked + "); give one with --assets DIR or $ZORVO_ASSETS";
  return out;
}

namespace {

struct RootState {
  std::mutex mutex;
  fs::path flag;
  std::optional<AssetRoot> root;
};

RootState& state() {
  static RootState s;
  return s;
}

AssetRootPlaces process_places(const fs::path& flag) {
  AssetRootPlaces p;
  p.flag = flag;
  if (const char* env = std::getenv("ZORVO_ASSETS"); env && *env) p.env = env;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) p.exe_dir = exe.parent_path();
  return p;
}

}  // namespace

AssetRoot asset_root() {
  RootState& s = state();
  std::lock_guard lock(s.mutex);
  if (!s.root) {
    s.root = find_asset_root(process_places(s.flag));
    if (s.root->dir.empty()) log_line("assets: " + s.root->error);
    else log_line("assets: " + s.root->dir.string() + " (" + s.root->found_by + ")");
  }
  return *s.root;
}

fs::path assets_dir() { return asset_root().dir; }

void set_assets_dir(fs::path dir) {
  RootState& s = state();
  std::lock_guard lock(s.mutex);
  s.flag = std::move(dir);
  s.root.reset();
}

std::optional<fs::path> asset_path(std::string_view relative) {
  const fs::path rel(relative);
  if (relative.empty() || rel.is_absolute()) return std::nullopt;
  for (const auto& part : rel)
    if (part == "..") return std::nullopt;
  fs::path root = assets_dir();
  if (root.empty()) return std::nullopt;
  return root / rel;
}

std::optional<std::string> read_text_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace zr
