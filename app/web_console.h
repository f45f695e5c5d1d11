#pragma once
// The page's way into the developer console (the web build's test hook): the page calls
// zr_console_run("LINE") and gets the console's answer, "error: ..." when it failed.
namespace zr {

class Console;

// The console the page's calls go to (the windowed loop's), or nullptr.
void web_console_attach(Console* console);
Console* web_console();

}  // namespace zr
