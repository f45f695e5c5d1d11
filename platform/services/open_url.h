#pragma once
// Opens a web page in the player's browser. Only http:// and https:// addresses with a
// plain host are accepted; the browser is started without a shell (xdg-open gets the
// address as one argument). Refusals and failures go to the log.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zr {

// Starts a program from its argument list; returns whether it started.
using UrlLauncher = std::function<bool(const std::vector<std::string>& argv)>;

inline constexpr std::size_t kMaxUrlLength = 2048;

// Whether open_url would accept the address; on refusal, why (when reason is given).
bool is_openable_url(std::string_view url, std::string* reason = nullptr);

// True when the browser was started for an accepted address.
bool open_url(std::string_view url);

// Replaces how the browser is started (tests, platforms without xdg-open); an empty
// launcher restores the default.
void set_url_launcher(UrlLauncher launcher);

// The default: posix_spawnp of argv[0], reaped in the background.
bool spawn_detached(const std::vector<std::string>& argv);

}  // namespace zr
