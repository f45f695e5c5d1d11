#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/services/open_url.h"

namespace zr {
namespace {

namespace fs = std::filesystem;

// Records what would be started instead of starting a browser.
class OpenUrlTest : public ::testing::Test {
 protected:
  std::vector<std::vector<std::string>> launched;
  void SetUp() override {
    log().set_echo_to_stderr(false);
    log().clear();
    set_url_launcher([this](const std::vector<std::string>& argv) {
      launched.push_back(argv);
      return true;
    });
  }
  void TearDown() override {
    set_url_launcher({});
    log().set_echo_to_stderr(true);
  }
};

TEST_F(OpenUrlTest, AcceptsWebAddresses) {
  const std::vector<std::string> good = {
      "http://example.com",
      "https://example.com/",
      "HTTPS://Example.COM/Path",
      "https://shop.example.co.in/rickshaw?ref=game&lang=hi#top",
      "https://example.com/q?x=$(reboot);y=`id`&z='|'",  // no shell: harmless text
      "http://localhost:8080/",
      "http://127.0.0.1/",
      "http://[::1]:3000/x",
      "https://example.com/%20encoded",
  };
  for (const auto& url : good) {
    launched.clear();
    EXPECT_TRUE(open_url(url)) << url;
    ASSERT_EQ(launched.size(), 1u) << url;
    // The address is one argument, exactly as given.
    EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", url}));
  }
}

TEST_F(OpenUrlTest, RefusesEverythingElse) {
  const std::vector<std::string> bad = {
      "",
      "file:///etc/passwd",
      "javascript:alert(1)",
      "data:text/html,<b>hi</b>",
      "mailto:someone@example.com",
      "ftp://example.com/file",
      "-x",
      "--help",
      "http:example.com",
      "http://",
      "https://",
      "http:///path",
      "https://:443/",
      "https://-x.example.com/",
      "https://example..com/",
      "https://.example.com/",
      "https://exa mple.com/",
      "https://example.com/a b",
      " https://example.com/",
      "https://example.com/\n",
      std::string("https://exa\x01mple.com/"),
      std::string("https://example.com/\0x", 22),
      "https://user@evil.example/",
      "https://example.com\\@evil.example/",
      "https://example.com:99999/",
      "https://example.com:0/",
      "https://example.com:80x/",
      "https://[zz::1]/",
  };
  for (const auto& url : bad) {
    log().clear();
    EXPECT_FALSE(open_url(url)) << url;
    EXPECT_TRUE(log().has_line("open_url: refused")) << url;
  }
  EXPECT_TRUE(launched.empty());
}

TEST_F(OpenUrlTest, EachRefusalNamesItsReason) {
  const std::string host = "https://example.com/";
  const struct {
    std::string url;
    const char* reason;
  } rows[] = {
      {"https://user:pass@example.com/", "user name or password in the address"},
      {"https://user@example.com:8080/", "user name or password in the address"},
      {"https://example.com\\@evil.example/", "backslash in the address"},
      {"https://example.com:99999/", "bad port"},
      {host + std::string(kMaxUrlLength - host.size() + 1, 'a'), "longer than 2048 characters"},
      {host + std::string(100000, 'a'), "longer than 2048 characters"},
  };
  for (const auto& row : rows) {
    std::string reason;
    EXPECT_FALSE(is_openable_url(row.url, &reason)) << row.url.substr(0, 60);
    EXPECT_EQ(reason, row.reason) << row.url.substr(0, 60);
  }
  // Exactly at the limit is still an address, and an '@' after the host is only a path.
  EXPECT_TRUE(is_openable_url(host + std::string(kMaxUrlLength - host.size(), 'a')));
  EXPECT_TRUE(is_openable_url("https://example.com/@someone"));
}

TEST_F(OpenUrlTest, RefusalOfAHugeAddressLogsAShortLine) {
  EXPECT_FALSE(open_url("https://example.com/" + std::string(100000, 'a')));
  const auto lines = log().lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_LT(lines[0].size(), 200u);
  EXPECT_NE(lines[0].find("(100020 bytes)"), std::string::npos) << lines[0];
}

TEST_F(OpenUrlTest, RefusalLogLineIsOneReadableLine) {
  open_url("javascript:x\nforged: line");
  const auto lines = log().lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("\\x0a"), std::string::npos) << lines[0];
}

TEST_F(OpenUrlTest, LauncherFailureIsReported) {
  set_url_launcher([](const std::vector<std::string>&) { return false; });
  EXPECT_FALSE(open_url("https://example.com/"));
}

// The real spawn path, with a stand-in xdg-open first on PATH that writes down its
// arguments: shows the address arrives as one untouched argument, with no shell between.
TEST(OpenUrlSpawn, StartsXdgOpenWithTheAddressAsOneArgument) {
  const fs::path dir = fs::temp_directory_path() / ("zr_open_url-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path out = dir / "args.txt";
  {
    std::ofstream script(dir / "xdg-open");
    script << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"" << (dir / "args.tmp").string()
           << "\"\nmv \"" << (dir / "args.tmp").string() << "\" \"" << out.string() << "\"\n";
  }
  fs::permissions(dir / "xdg-open", fs::perms::owner_all);
  const char* old_path = std::getenv("PATH");
  const std::string saved = old_path != nullptr ? old_path : "";
  setenv("PATH", (dir.string() + ":" + saved).c_str(), 1);
  set_url_launcher({});
  log().set_echo_to_stderr(false);

  const std::string url = "https://example.com/a?b=1&c=$(touch%20x);d";
  const bool started = open_url(url);
  setenv("PATH", saved.c_str(), 1);
  ASSERT_TRUE(started);
  // Waits for the child to finish writing; not a timing check.
  for (int i = 0; i < 500 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(out);
  const std::string args((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(args, "[" + url + "]\n");
  EXPECT_FALSE(fs::exists(dir / "x"));
  fs::remove_all(dir);
  log().set_echo_to_stderr(true);
}

TEST(OpenUrlSpawn, MissingProgramIsReported) {
  log().set_echo_to_stderr(false);
  log().clear();
  EXPECT_FALSE(spawn_detached({"zr-no-such-program-here"}));
  EXPECT_TRUE(log().has_line("cannot start zr-no-such-program-here"));
  log().set_echo_to_stderr(true);
}

}  // namespace
}  // namespace zr
