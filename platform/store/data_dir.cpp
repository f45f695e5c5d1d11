/*
 * Tries the candidate directories in order and returns the first usable one, without touching the
 * disk. The one-argument overload only gathers the environment and passes it on.
 */
#include "platform/store/data_dir.h"

#include <cstdlib>
#include <string>

namespace zr {
namespace {

std::optional<std::string_view> non_empty(std::optional<std::string_view> v) {
  if (v && !v->empty()) return v;
  return std::nullopt;
}

std::optional<std::string_view> env_var(const char* name) {
  const char* v = std::getenv(name);
  if (v == nullptr) return std::nullopt;
  // Views the environment's own storage, so it must be used before setenv or putenv changes the
  // variable.
  return std::string_view(v);
}

}  // namespace

std::optional<std::filesystem::path> default_data_dir(std::optional<std::string_view> override_dir,
                                                      const DataDirEnv& env) {
  namespace fs = std::filesystem;
  if (auto v = non_empty(override_dir)) return fs::path(std::string(*v));
  if (auto v = non_empty(env.zorvo_data_dir)) return fs::path(std::string(*v));
  if (auto v = non_empty(env.xdg_data_home)) {
    fs::path xdg{std::string(*v)};
    // A relative value falls through to home: "data" with home "/home/u" gives
    // "/home/u/.local/share/zorvo".
    if (xdg.is_absolute()) return xdg / "zorvo";
  }
  if (auto v = non_empty(env.home)) return fs::path(std::string(*v)) / ".local" / "share" / "zorvo";
  return std::nullopt;
}

std::optional<std::filesystem::path> default_data_dir(std::optional<std::string_view> override_dir) {
  return default_data_dir(override_dir,
                          DataDirEnv{env_var("ZORVO_DATA_DIR"), env_var("XDG_DATA_HOME"), env_var("HOME")});
}

}  // namespace zr
