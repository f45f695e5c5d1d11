// The console's usage texts: written once in the command table, shown by help and by a
// command given too few words, and listed in docs/console.md.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include "app/console.h"
#include "platform/core/engine.h"

namespace zr::test {
namespace {

// The backquoted texts of the first column of the docs' command table ("\|" read as "|").
std::set<std::string> documented_usages(const std::string& text) {
  std::set<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // Only table rows whose first cell opens with a backquote count; headings, separators and
    // prose are skipped.
    if (line.rfind("| `", 0) != 0) continue;
    // An escaped pipe has a backslash before it, so it cannot match the cell border. In "| `a \|
    // b` | text |" the cell is "`a \| b`", which the loop below turns into "`a | b`".
    const size_t end = line.find(" | ", 2);
    std::string cell = line.substr(2, end == std::string::npos ? std::string::npos : end - 2);
    for (size_t at; (at = cell.find("\\|")) != std::string::npos;) cell.replace(at, 2, "|");
    for (size_t open = cell.find('`'); open != std::string::npos; open = cell.find('`', open + 1)) {
      const size_t close = cell.find('`', open + 1);
      if (close == std::string::npos) break;
      out.insert(cell.substr(open + 1, close - open - 1));
      // Moving to the closing backquote makes the next search start beyond it, so the text between
      // two usages is not taken for a usage.
      open = close;
    }
  }
  return out;
}

TEST(ConsoleUsage, DocsListEveryCommandByItsUsageAndNothingElse) {
  // The variable must be set, as the docs are found relative to the assets folder; the assertion
  // stops the test before a null pointer reaches std::string.
  const char* assets = std::getenv("ZORVO_ASSETS");
  ASSERT_NE(assets, nullptr);
  std::ifstream file(std::string(assets) + "/../docs/console.md");
  ASSERT_TRUE(file) << "docs/console.md not found";
  std::stringstream text;
  text << file.rdbuf();
  const std::set<std::string> documented = documented_usages(text.str());
  std::set<std::string> usages;
  for (const auto& [name, c] : Console::commands()) {
    usages.insert(c.usage);
    EXPECT_TRUE(documented.count(c.usage)) << "docs/console.md has no row for `" << c.usage << "`";
    // The usage must be the bare name or the name followed by a space. For "key KEY [VALUE]" the
    // first four characters are "key "; a usage starting with "keys" would fail.
    EXPECT_EQ(c.usage.substr(0, name.size() + 1), name + (c.usage.size() > name.size() ? " " : ""))
        << "the usage of " << name << " starts with another word";
  }
  // The reverse check: a row left in the docs after its command was removed or reworded fails
  // here.
  for (const auto& d : documented)
    EXPECT_TRUE(usages.count(d)) << "docs/console.md lists `" << d << "`, which is no command's usage";
}

TEST(ConsoleUsage, HelpAndTooFewWordsShowTheTablesUsage) {
  Engine engine;
  Console console(engine);
  const ConsoleResult help = console.run("help");
  ASSERT_TRUE(help.ok);
  for (const auto& [name, c] : Console::commands())
    EXPECT_NE(help.output.find(c.usage + "  -  " + c.help + "\n"), std::string::npos) << name;
  struct Case {
    const char* line;
    const char* error;
  };
  // Each line stops short of the words its command needs, even where some are given, as in "expect
  // get". A single line run this way reports the usage alone, without a script name or line
  // number.
  for (const Case& k : {Case{"load", "usage: load SCENE"},
                        Case{"move Car", "usage: move PATH X Y Z | move PATH onto PATH2"},
                        Case{"expect get", "usage: expect QUERY OP VALUE [TOLERANCE]"},
                        Case{"wait-until scene", "usage: wait-until QUERY OP VALUE [TIMEOUTs]"},
                        Case{"key", "usage: key KEY [VALUE]"}}) {
    const ConsoleResult r = console.run(k.line);
    EXPECT_FALSE(r.ok) << k.line;
    EXPECT_EQ(r.error, k.error) << k.line;
  }
}

TEST(ConsoleLine, OneScanSplitsWordsQuotesAndComments) {
  using W = std::vector<std::string>;
  struct Case {
    const char* line;
    W words;
    // Index of the '#' that opens the comment, or npos when there is none.
    size_t comment_at;
  };
  const size_t none = std::string::npos;
  // A '#' opens a comment only at the start of a word and outside quotes, so "Wheel#1" stays
  // whole. An escaped quote is plain text and opens no quoted part: in the seventh case the '#' at
  // 12 is inside real quotes, and the one at 15 starts the comment.
  for (const Case& k : {
           Case{"# all comment", {}, 0},
           Case{"print a #b", {"print", "a"}, 8},
           Case{"print a\t#b", {"print", "a"}, 8},
           Case{"press Wheel#1", {"press", "Wheel#1"}, none},
           Case{R"(print "a #b" c)", {"print", "a #b", "c"}, none},
           Case{R"(print \"#x)", {"print", "\"#x"}, none},
           Case{R"(print \" "q #" # end)", {"print", "\"", "q #"}, 15},
           Case{R"(set A.B.c "")", {"set", "A.B.c", ""}, none},
       }) {
    const ConsoleLine got = scan_console_line(k.line, true);
    EXPECT_EQ(got.words, k.words) << k.line;
    EXPECT_EQ(got.comment_at, k.comment_at) << k.line;
    // With no comment the index is npos, so the minimum falls back to the line's length and the
    // whole line is expected. For "print a #b" the first 8 characters remain, including the space
    // before the '#'.
    EXPECT_EQ(strip_comment(k.line), std::string(k.line).substr(0, std::min(std::strlen(k.line), k.comment_at)));
  }
  // Without comments a '#' is text.
  EXPECT_EQ(console_words("print a #b"), (W{"print", "a", "#b"}));
}

}  // namespace
}  // namespace zr::test
