/*
 * Checks that a web address is plain http or https, then hands it to a launcher that starts the
 * browser. open_url runs is_openable_url first and logs the reason on refusal, so no launcher sees
 * an address that failed. An accepted one becomes an argument list for the launcher set through
 * set_url_launcher, or for spawn_detached when none is set. That launcher is the one piece of
 * shared state, guarded by a mutex.
 */
#include "platform/services/open_url.h"
#include "platform/core/text.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/core/log.h"

// POSIX leaves this declaration to the program. Passing it on gives the browser the game's own
// environment.
extern char** environ;

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

// In a browser the page opens the address in a new tab (within the tap's user activation,
// which the browser asks of a new window).
EM_JS(int, zr_open_tab, (const char* url), {
  const w = window.open(UTF8ToString(url), "_blank", "noopener");
  return w === null ? 0 : 1;
});
#endif

namespace zr {
namespace {

std::mutex launcher_mutex;
// Returns a reference to the shared launcher, so callers hold launcher_mutex for as long as they
// use it.
UrlLauncher& launcher() {
  static UrlLauncher l;
  return l;
}

// The address may be anything; keep its log line one readable line.
bool starts_with_nocase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  }
  return true;
}

// Lets each check fail in one return statement; reason may be null.
bool refuse(std::string* reason, const char* why) {
  if (reason != nullptr) *reason = why;
  return false;
}

bool is_host_name(std::string_view host) {
  if (host.empty() || host.front() == '-' || host.front() == '.') return false;
  // Starting as '.' makes the first character count as the start of a label. "a..b" and "a.-b"
  // fail, while a trailing dot as in "a.com." passes.
  char prev = '.';
  for (char c : host) {
    // isalnum follows the locale, so the 0x80 bound keeps names ASCII.
    const bool alnum = std::isalnum(static_cast<unsigned char>(c)) != 0 && static_cast<unsigned char>(c) < 0x80;
    if (!alnum && c != '-' && c != '.') return false;
    if (c == '.' && prev == '.') return false;  // empty label
    if (c == '-' && prev == '.') return false;  // label starting with '-'
    prev = c;
  }
  return true;
}

bool is_ipv6_literal(std::string_view inside) {
  if (inside.empty()) return false;
  for (char c : inside) {
    if (std::isxdigit(static_cast<unsigned char>(c)) == 0 && c != ':' && c != '.') return false;
  }
  return inside.find(':') != std::string_view::npos;
}

bool is_port(std::string_view port) {
  // Five digits at most keep value under 100000, so it cannot overflow; "65536" then fails the
  // range test and "00080" passes as 80.
  if (port.empty() || port.size() > 5) return false;
  unsigned value = 0;
  for (char c : port) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  return value >= 1 && value <= 65535;
}

}  // namespace

bool is_openable_url(std::string_view url, std::string* reason) {
  if (url.empty()) return refuse(reason, "empty address");
  // Longer than browsers and servers reliably take; nothing the game links to is near it.
  if (url.size() > kMaxUrlLength) return refuse(reason, "longer than 2048 characters");
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7f) return refuse(reason, "spaces or control characters");
  }
  std::string_view rest;
  if (starts_with_nocase(url, "http://")) {
    rest = url.substr(7);
  } else if (starts_with_nocase(url, "https://")) {
    rest = url.substr(8);
  } else {
    return refuse(reason, "only http:// and https:// addresses are opened");
  }
  // A backslash ends the host for some browsers and not for others: refused outright.
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#\\"));
  if (authority.size() < rest.size() && rest[authority.size()] == '\\') return refuse(reason, "backslash in the address");
  if (authority.empty()) return refuse(reason, "no host");
  if (authority.find('@') != std::string_view::npos) return refuse(reason, "user name or password in the address");
  std::string_view host = authority;
  std::string_view port;
  bool has_port = false;
  if (authority.front() == '[') {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos || !is_ipv6_literal(authority.substr(1, close - 1)))
      return refuse(reason, "bad host");
    const std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return refuse(reason, "bad host");
      has_port = true;
      port = after.substr(1);
    }
  } else {
    // Splits at the first colon, so "a:1:2" yields port "1:2", which is_port refuses.
    const std::size_t colon = authority.find(':');
    if (colon != std::string_view::npos) {
      has_port = true;
      port = authority.substr(colon + 1);
      host = authority.substr(0, colon);
    }
    if (host.empty()) return refuse(reason, "no host");
    if (!is_host_name(host)) return refuse(reason, "bad host");
  }
  // has_port tells "a.com:" (empty port, refused) from "a.com" (no port, fine).
  if (has_port && !is_port(port)) return refuse(reason, "bad port");
  return true;
}

bool spawn_detached(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
#ifdef __EMSCRIPTEN__
  // argv is the opener and the address.
  return argv.size() == 2 && zr_open_tab(argv[1].c_str()) != 0;
#endif
  std::vector<char*> args;
  // These pointers borrow from argv, which must stay unchanged until the spawn call returns.
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The browser must not read the game's input.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number itself, hence strerror(rc) rather than errno.
  if (rc != 0) {
    log().log("open_url: cannot start " + argv[0] + " (" + std::strerror(rc) + ")");
    return false;
  }
  // Reaped off the game thread; xdg-open may wait for the browser.
  std::thread([pid] {
    int status = 0;
    // Collecting the child keeps it from lingering as a zombie. Its exit status is dropped, so
    // true from spawn_detached means started, not that a page opened.
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

bool open_url(std::string_view url) {
  std::string reason;
  if (!is_openable_url(url, &reason)) {
    log().log("open_url: refused " + printable(short_text(url)) + ": " + reason);
    return false;
  }
  UrlLauncher current;
  {
    std::lock_guard lock(launcher_mutex);
    // Copied so that the launcher runs without the lock: a slow one blocks nobody, and one that
    // calls set_url_launcher does not deadlock.
    current = launcher();
  }
  const std::vector<std::string> argv = {"xdg-open", std::string(url)};
  log().log("open_url: opening " + printable(url));
  return current ? current(argv) : spawn_detached(argv);
}

void set_url_launcher(UrlLauncher l) {
  std::lock_guard lock(launcher_mutex);
  launcher() = std::move(l);
}

}  // namespace zr
