// Writes settings in a loop and reports each write that returned on stdout, so the crash
// test can kill it at an arbitrary moment and know which writes must have survived.
// Usage: zr_store_writer <settings file> <count>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/store/settings_store.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <settings file> <count>\n", argv[0]);
    return 2;
  }
  zr::SettingsStore store;
  if (!store.open(argv[1])) return 1;
  const int count = std::atoi(argv[2]);
  for (int i = 0; i < count; ++i) {
    // One new key and one overwritten key per step, then the report.
    if (!store.write_int("key-" + std::to_string(i), i * 7 + 1)) return 1;
    if (!store.write_int("counter", i)) return 1;
    std::string line = std::to_string(i) + "\n";
    if (write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 1;
  }
  return 0;
}
