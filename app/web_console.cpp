/*
 * Runs one console line for the web page and returns the answer as text, or an error when no
 * console is attached.
 */
#include "app/web_console.h"

#include <emscripten/emscripten.h>

#include <string>

#include "app/console.h"

namespace zr {

namespace {
Console* g_console = nullptr;
// Global so that the returned pointer stays valid after the call; the next call overwrites the
// text.
std::string g_answer;
}  // namespace

void web_console_attach(Console* console) { g_console = console; }
Console* web_console() { return g_console; }

}  // namespace zr

extern "C" EMSCRIPTEN_KEEPALIVE const char* zr_console_run(const char* line) {
  if (!zr::g_console) {
    zr::g_answer = "error: the game is not running yet";
  } else {
    const zr::ConsoleResult r = zr::g_console->run(line ? line : "");
    zr::g_answer = r.ok ? r.output : "error: " + r.error;
  }
  return zr::g_answer.c_str();
}
