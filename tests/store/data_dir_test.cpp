/*
 * Runs a table of flag and environment combinations through default_data_dir and compares the
 * folder it picks. The environment is passed in as a value, so the cases never change the
 * process's own variables.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/store/data_dir.h"

namespace zr {
namespace {

struct DirCase {
  const char* name;
  std::optional<std::string_view> flag;
  DataDirEnv env;
  std::optional<std::string> expected;
};

TEST(DataDir, ResolutionOrder) {
  // The fields are the program's own variable, XDG_DATA_HOME and HOME, in that order. The first is
  // used as it stands, while the others get a subfolder appended.
  const DataDirEnv all{"/env/zorvo", "/xdg", "/home/p"};
  const std::vector<DirCase> cases = {
      {"flag beats everything", "/flag", all, "/flag"},
      {"relative flag kept as given", "saves", all, "saves"},
      {"env var next", std::nullopt, all, "/env/zorvo"},
      {"then XDG_DATA_HOME", std::nullopt, {std::nullopt, "/xdg", "/home/p"}, "/xdg/zorvo"},
      {"then HOME", std::nullopt, {std::nullopt, std::nullopt, "/home/p"}, "/home/p/.local/share/zorvo"},
      {"empty flag counts as unset", "", all, "/env/zorvo"},
      {"empty env var counts as unset", std::nullopt, {"", "/xdg", "/home/p"}, "/xdg/zorvo"},
      {"empty XDG counts as unset", std::nullopt, {std::nullopt, "", "/home/p"}, "/home/p/.local/share/zorvo"},
      {"relative XDG is ignored", std::nullopt, {std::nullopt, "rel/xdg", "/home/p"}, "/home/p/.local/share/zorvo"},
      {"nothing set", std::nullopt, {}, std::nullopt},
      {"only an empty HOME", std::nullopt, {std::nullopt, std::nullopt, ""}, std::nullopt},
  };
  for (const auto& c : cases) {
    auto got = default_data_dir(c.flag, c.env);
    if (c.expected) {
      ASSERT_TRUE(got.has_value()) << c.name;
      EXPECT_EQ(got->string(), *c.expected) << c.name;
    } else {
      // The message is built only when the check fails, which is when got holds a value to print.
      EXPECT_FALSE(got.has_value()) << c.name << ": " << got->string();
    }
  }
}

}  // namespace
}  // namespace zr
