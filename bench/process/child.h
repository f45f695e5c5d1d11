#pragma once
// Runs a program as a child process (no shell), optionally pinned to one core, and reports
// its exit status, wall time, peak resident memory (split by kind) and standard output.
#include <string>
#include <utility>
#include <vector>

namespace zr::bench {

struct ChildRun {
  int status = -1;  // exit status; -1 when it could not start or was killed
  double wall_seconds = 0;
  double cpu_seconds = 0;  // user and system time of the child
  long max_rss_kb = 0;
  // With `sample`: sampled every 50 ms while it runs, each the largest seen: memory mapped from files (the
  // program and its libraries, the software GL driver's compiler among them), the malloc
  // heap, and anonymous memory (the heap included: every allocation of the game and the
  // driver, nothing of the files).
  long file_kb = 0;
  long heap_kb = 0;
  long anon_kb = 0;
  std::string out;  // standard output and standard error together
};

// argv[0] is looked up on PATH. env entries are set (overriding) in the child only.
// cpu >= 0 pins the child to that core. `sample` reads its memory by kind as it runs (a
// reader of /proc takes the child's memory lock, so timed runs leave it off).
ChildRun run_child(const std::vector<std::string>& argv, const std::vector<std::pair<std::string, std::string>>& env,
                   int cpu, bool sample = false);

// A program left running in the background (no shell, output to /dev/null): its pid, or -1.
int start_background(const std::vector<std::string>& argv);
// Whether it is still running (false once it has ended, and for -1).
bool running(int pid);
// Ends it (SIGTERM) and waits for it.
void stop_background(int pid);

// The core benchmarks pin their children to: $ZR_BENCH_CPU, else the first core this
// process may run on; none (-1) in the smoke run.
int bench_cpu();

}  // namespace zr::bench
