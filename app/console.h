#pragma once
// The developer console: one small table of commands, run typed into a running game or
// line by line from a script (zorvo --headless --script FILE). See docs/console.md.
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zr {

class Engine;
class Object;

struct ConsoleResult {
  bool ok = true;
  std::string output;  // what the command prints (may be empty)
  std::string error;   // why it failed
};

class Console {
 public:
  explicit Console(Engine& engine);

  // Runs one line (comments with '#', blank lines do nothing).
  ConsoleResult run(const std::string& line);
  // Runs a line already split into words (words[0] is the command).
  ConsoleResult run_words(const std::vector<std::string>& words);
  // Runs a script; stops at the first failed command or expectation. Returns the exit
  // status: 0 when every line passed, 1 otherwise (with "FILE:LINE: error" on err).
  int run_script(const std::string& file, std::ostream& out, std::ostream& err);
  int run_script_text(const std::string& name, const std::string& text, std::ostream& out, std::ostream& err);

  // Frame length for commands that advance time (the headless fixed frame).
  void set_frame_seconds(double s) { frame_seconds_ = s; }
  // Called after every frame the console advances (the app draws or the demo reports).
  void set_after_frame(std::function<void()> f) { after_frame_ = std::move(f); }
  // Draws the scene as it is now into a PNG; set by the windowed game (headless there is
  // nothing to draw). Returns false with the reason.
  using ScreenshotHook = std::function<bool(const std::string& path, std::string* error)>;
  void set_screenshot(ScreenshotHook f) { screenshot_ = std::move(f); }
  bool screenshot(const std::string& path, std::string* error);

  using Args = std::vector<std::string>;
  // A query's value as JSON (expect and wait-until compare it; the command prints it).
  using QueryFn = std::function<bool(Console&, const Args&, nlohmann::json*, std::string*)>;
  using RunFn = std::function<ConsoleResult(Console&, const Args&)>;
  struct Command {
    Command() = default;
    Command(std::string u, std::string h, RunFn r, QueryFn q = {})
        : usage(std::move(u)), help(std::move(h)), run(std::move(r)), query(std::move(q)) {}
    std::string usage;
    std::string help;
    RunFn run;      // empty: prints the query
    QueryFn query;  // empty: not a query
  };
  using Table = std::map<std::string, Command>;
  static const Table& commands();

  // Helpers shared by the commands.
  Engine& engine() { return engine_; }
  Object* find(const std::string& path, std::string* error);
  void advance_frames(long n);
  bool advance_seconds(double s, bool real, std::string* error);
  // Value of a query command ("get ...", "key ...", "active ...") as JSON, for expect. A
  // last word ".x", ".y", ".z" or ".w" picks one element of a vector value.
  bool query(const Args& args, nlohmann::json* value, std::string* error);

 private:
  Engine& engine_;
  double frame_seconds_ = 1.0 / 60;
  std::function<void()> after_frame_;
  ScreenshotHook screenshot_;
};

// A console line split into words. Double quotes group words ("Main Camera"), \" is a
// quote inside a word; with comments on, a '#' at the start or after a space or tab,
// outside double quotes, ends the line ("Wheel#1" is a path, "a #b" in quotes is text).
struct ConsoleLine {
  std::vector<std::string> words;
  size_t comment_at = std::string::npos;  // where the comment starts, if there is one
};
ConsoleLine scan_console_line(const std::string& line, bool comments);
// The words of a line, '#' taken as text.
std::vector<std::string> console_words(const std::string& line);
// The line without its comment.
std::string strip_comment(const std::string& line);

}  // namespace zr
