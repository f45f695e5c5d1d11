// Content files are read only when they are regular files within the cap: anything else
// put in an asset's place is refused at once with the reason, never waited on.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/core/file_read.h"

namespace zr {
namespace {

namespace fs = std::filesystem;

// Each test works in its own temporary folder, named from the process id and the test's name, so
// tests run side by side in separate processes don't touch each other's files.
class FileReadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("zr_file_read_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  // Runs even when an ASSERT ends the test early, so the FIFO and socket entries go with the
  // folder.
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(FileReadTest, ARegularFileIsReadWhole) {
  // The explicit length 13 keeps the zero byte and what follows; without it the string would end
  // at "zero". With the 100000 x's the file holds 100013 bytes.
  const std::string bytes = std::string("zero\0and more", 13) + std::string(100000, 'x');
  // The temporary stream closes at the end of this statement, so the bytes are on file before the
  // read.
  std::ofstream(dir_ / "a.bin", std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  std::string error;
  const auto got = read_content_file(dir_ / "a.bin", &error);
  ASSERT_TRUE(got) << error;
  EXPECT_EQ(*got, bytes);
  std::ofstream(dir_ / "empty.bin");
  // An empty file is a success holding an empty string, distinct from the empty optional of a
  // refusal.
  EXPECT_EQ(read_content_file(dir_ / "empty.bin"), std::string());
}

TEST_F(FileReadTest, AnythingButARegularFileIsRefusedAtOnce) {
  // With no writer, a plain blocking open of this FIFO for reading would wait forever.
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  fs::create_directories(dir_ / "folder");
  // A listening socket in the file's place.
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string sock_path = (dir_ / "sock").string();
  // Strictly less, so the zeroed addr keeps a terminating null after the copied path.
  ASSERT_LT(sock_path.size(), sizeof addr.sun_path);
  std::copy(sock_path.begin(), sock_path.end(), addr.sun_path);
  // Binding is what creates the socket's entry in the folder.
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  struct Case {
    fs::path path;
    const char* says;
  };
  const Case cases[] = {
      {dir_ / "fifo", "not a regular file (a FIFO)"},
      {dir_ / "folder", "not a regular file (a folder)"},
      {"/dev/zero", "not a regular file (a device)"},
      {"/dev/null", "not a regular file (a device)"},
      {dir_ / "sock", "cannot read the file"},  // a socket cannot even be opened
      {dir_ / "missing", "cannot read the file (No such file or directory)"},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(read_content_file(c.path, &error)) << c.path;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_LT(ms, 100) << c.path;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.path << ": " << error;
  }
  ::close(sock);
}

TEST_F(FileReadTest, AFileOverTheCapIsRefusedBeforeItIsRead) {
  std::ofstream(dir_ / "big.bin", std::ios::binary) << std::string(5000, 'x');
  std::string error;
  EXPECT_FALSE(read_content_file(dir_ / "big.bin", &error, 4096));
  EXPECT_NE(error.find("too large (5000 bytes; at most 4096)"), std::string::npos) << error;
  // The cap is inclusive: 5000 bytes pass at 5000.
  EXPECT_TRUE(read_content_file(dir_ / "big.bin", &error, 5000));
}

}  // namespace
}  // namespace zr
