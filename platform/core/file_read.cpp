#include "platform/core/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zr {
namespace {

const char* kind_of(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a plain file";
}

struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

bool fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

}  // namespace

std::optional<std::string> read_content_file(const std::filesystem::path& path, std::string* error,
                                             std::uint64_t max_bytes) {
  // O_NONBLOCK: opening a FIFO with no writer (or some devices) would otherwise wait.
  Fd f{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
  if (f.fd < 0) {
    fail(error, std::string("cannot read the file (") + std::strerror(errno) + ")");
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(f.fd, &st) != 0) {
    fail(error, std::string("cannot read the file (") + std::strerror(errno) + ")");
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) {
    fail(error, std::string("not a regular file (") + kind_of(st.st_mode) + ")");
    return std::nullopt;
  }
  const auto size = static_cast<std::uint64_t>(st.st_size);
  if (size > max_bytes) {
    fail(error, "too large (" + std::to_string(size) + " bytes; at most " + std::to_string(max_bytes) + ")");
    return std::nullopt;
  }
  // Reads to the end, past the size fstat gave should the file grow meanwhile, but never
  // past the cap. One byte over the size leaves room for the read that finds the end, so a
  // file that stays as it was is read into one buffer of its size, never grown and copied.
  std::string bytes(static_cast<size_t>(size) + 1, '\0');
  size_t have = 0;
  for (;;) {
    if (have == bytes.size()) {
      if (bytes.size() > max_bytes) {
        fail(error, "too large (more than " + std::to_string(max_bytes) + " bytes)");
        return std::nullopt;
      }
      bytes.resize(bytes.size() + 4096);
    }
    const ssize_t n = ::read(f.fd, bytes.data() + have, bytes.size() - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      fail(error, std::string("read failed (") + std::strerror(errno) + ")");
      return std::nullopt;
    }
    if (n == 0) break;
    have += static_cast<size_t>(n);
  }
  bytes.resize(have);
  return bytes;
}

}  // namespace zr
