/*
 * Starts other programs with fork and execvp and collects what they did. run_child is the blocking
 * path: the parent drains the child's output from a pipe until it closes, may read /proc between
 * reads, then reaps the child for its status and usage. start_background, running and
 * stop_background share no state but the pid, which the caller keeps and hands back. bench_cpu
 * picks the core number that callers can pass to run_child.
 */
#include "bench/process/child.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>

#include "bench/support/bench_runs.h"

namespace zr::bench {

namespace {

// Raises the run's figures to what /proc says of the child now.
void sample_memory(pid_t pid, ChildRun& r) {
  const std::string dir = "/proc/" + std::to_string(pid);
  std::ifstream status(dir + "/status");
  std::string line;
  while (std::getline(status, line)) {
    // atol skips the padding and stops at the unit, so "RssFile:    5120 kB" gives 5120.
    if (line.rfind("RssFile:", 0) == 0) r.file_kb = std::max(r.file_kb, std::atol(line.c_str() + 8));
    if (line.rfind("RssAnon:", 0) == 0) r.anon_kb = std::max(r.anon_kb, std::atol(line.c_str() + 8));
  }
  // The heap's own mapping in smaps: its Rss line follows the "[heap]" header.
  std::ifstream smaps(dir + "/smaps");
  bool heap = false;
  while (std::getline(smaps, line)) {
    if (line.find("[heap]") != std::string::npos) heap = true;
    else if (heap && line.rfind("Rss:", 0) == 0) {
      r.heap_kb = std::max(r.heap_kb, std::atol(line.c_str() + 4));
      break;
    }
  }
}

}  // namespace

ChildRun run_child(const std::vector<std::string>& argv, const std::vector<std::pair<std::string, std::string>>& env,
                   int cpu, bool sample) {
  ChildRun r;
  if (argv.empty()) return r;
  int fds[2];
  if (pipe(fds) != 0) return r;
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return r;
  }
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    dup2(fds[1], STDERR_FILENO);
    close(fds[0]);
    close(fds[1]);
    // Affinity survives exec, so pinning here covers the program from its first instruction and
    // leaves the parent's own mask alone.
    if (cpu >= 0) {
      cpu_set_t set;
      CPU_ZERO(&set);
      CPU_SET(cpu, &set);
      sched_setaffinity(0, sizeof set, &set);
    }
    for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only when exec fails. _exit skips the atexit handlers and stdio buffers copied from
    // the parent; the caller sees status 127.
    _exit(127);
  }
  // While the parent held this write end, read could never report end of file and the loop below
  // would not finish.
  close(fds[1]);
  char buf[4096];
  pollfd pfd{fds[0], POLLIN, 0};
  auto sampled = t0;
  while (true) {
    const auto now = std::chrono::steady_clock::now();
    if (sample && now - sampled >= std::chrono::milliseconds(50)) {
      sample_memory(pid, r);
      sampled = now;
    }
    // When sampling, the timeout brings a silent child back to the check above; otherwise the wait
    // is unlimited.
    const int ready = poll(&pfd, 1, sample ? 50 : -1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) break;
    if (ready == 0) continue;
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    r.out.append(buf, static_cast<size_t>(n));
  }
  close(fds[0]);
  int status = 0;
  rusage usage{};
  // A child killed by a signal fails WIFEXITED, so status keeps its -1.
  if (wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status)) r.status = WEXITSTATUS(status);
  r.wall_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  r.max_rss_kb = usage.ru_maxrss;
  r.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                  static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  return r;
}

int start_background(const std::vector<std::string>& argv) {
  if (argv.empty()) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
      dup2(null, STDIN_FILENO);
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
    }
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  return pid;
}

bool running(int pid) {
  if (pid <= 0) return false;
  int status = 0;
  // 0 means the child has not ended. The call that finds it ended also reaps it; later calls get
  // -1, which is false too.
  return waitpid(pid, &status, WNOHANG) == 0;
}

void stop_background(int pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
}

int bench_cpu() {
  if (smoke_run()) return -1;  // a run to show it works: no core of its own
  if (const char* e = std::getenv("ZR_BENCH_CPU")) return std::atoi(e);
  // With an allowed set of cores 2 and 3, the scan returns 2.
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0)
    for (int i = 0; i < CPU_SETSIZE; ++i)
      if (CPU_ISSET(i, &set)) return i;
  return 0;
}

}  // namespace zr::bench
