/*
 * Chooses the folder assets are read from and turns relative asset names into paths below it. A
 * folder given by flag or environment is final, even when wrong; otherwise two places near the
 * executable are tried. The first request searches, logs the outcome and caches it under a mutex,
 * and set_assets_dir() clears that cache so the next request searches again. asset_path() then
 * refuses names that lead out of the folder, by their text first and by following links second.
 */
#include "platform/scene/assets.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

#include "platform/core/file_read.h"
#include "platform/core/log.h"

namespace zr {

namespace fs = std::filesystem;

// Sets either `dir` or `error`, never both. The places come in as arguments, so the search itself
// does not read the environment.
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
      // Asks for scenes/ inside, so an unrelated folder called "assets" is passed over. A folder
      // named by the player is not held to this.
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
  // A variable set to nothing counts as not set.
  if (const char* env = std::getenv("ZORVO_ASSETS"); env && *env) p.env = env;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) p.exe_dir = exe.parent_path();
  return p;
}

}  // namespace

// A failed search is cached too, so its error is logged once instead of at each request. The
// result is a copy, which a later set_assets_dir() cannot change under the caller.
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

// The path returned is the plain joined one, with links unresolved, and the file need not exist.
std::optional<fs::path> asset_path(std::string_view relative) {
  const fs::path rel(relative);
  if (relative.empty() || rel.is_absolute()) return std::nullopt;
  for (const auto& part : rel)
    if (part == "..") return std::nullopt;
  fs::path root = assets_dir();
  if (root.empty()) return std::nullopt;
  if (!real_path_inside(root, root / rel)) {
    log_line("assets: " + (root / rel).string() + " leads out of the asset folder through a link; not read");
    return std::nullopt;
  }
  return root / rel;
}

// Returns the path with its links followed, or none if it ends outside. With root /a, a link /a/x
// to ../b steps up to /, then to /b, and is refused; a link to ../a/y leaves and comes back, and
// is accepted.
std::optional<fs::path> real_path_inside(const fs::path& root, const fs::path& path) {
  std::error_code ec;
  const fs::path real_root = fs::weakly_canonical(root, ec);
  if (ec) return std::nullopt;
  const fs::path rel = path.lexically_normal().lexically_relative(root.lexically_normal());
  if (rel.empty() || *rel.begin() == "..") return std::nullopt;
  // Walked one part at a time so a link is followed even where its target is missing
  // (a library call would stop at the first part that does not exist).
  std::vector<fs::path> parts(rel.begin(), rel.end());
  std::reverse(parts.begin(), parts.end());  // a stack: next part at the back
  fs::path cur = real_root;
  int links = 0;
  while (!parts.empty()) {
    const fs::path part = parts.back();
    parts.pop_back();
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      cur = cur.parent_path();
      continue;
    }
    const fs::path next = cur / part;
    // A part that does not exist is no link either, so it is kept as written and the walk goes on.
    if (!fs::is_symlink(next, ec)) {
      cur = next;
      continue;
    }
    if (++links > 40) return std::nullopt;  // a loop of links
    const fs::path target = fs::read_symlink(next, ec);
    if (ec) return std::nullopt;
    // A relative target continues from `cur`, still the folder holding the link; an absolute one
    // starts again at the top.
    if (target.is_absolute()) cur = target.root_path();
    const fs::path target_parts = target.relative_path();
    std::vector<fs::path> more(target_parts.begin(), target_parts.end());
    // Pushed in reverse so the target's first part is taken next, ahead of what remained of the
    // path.
    for (auto it = more.rbegin(); it != more.rend(); ++it) parts.push_back(*it);
  }
  const fs::path inside = cur.lexically_relative(real_root);
  if (inside.empty() || *inside.begin() == "..") return std::nullopt;
  return cur;
}

std::optional<std::string> read_text_file(const fs::path& path, std::string* error) {
  return read_content_file(path, error);
}

}  // namespace zr
