#pragma once
// The one way content files are read. The file is opened without blocking and judged on
// the open descriptor: only a regular file within a size cap is read, so a FIFO, a device
// or a folder put where an asset should be gets an error at once instead of a load that
// waits for ever (or reads without end).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace zr {

// No shipped asset comes near this; a file past it is refused before it is read.
constexpr std::uint64_t kMaxContentFileBytes = 64ull << 20;

// The whole file, or nullopt with *error set to the reason (without the path: the caller
// names the file as it knows it), e.g. "not a regular file (a FIFO)".
std::optional<std::string> read_content_file(const std::filesystem::path& path, std::string* error = nullptr,
                                             std::uint64_t max_bytes = kMaxContentFileBytes);

}  // namespace zr
