#include "platform/services/heap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace zr {
namespace {

// The VmFlags of the mapping holding `address`, from /proc/self/smaps ("" when not found).
std::string mapping_flags(std::uintptr_t address) {
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  while (std::getline(smaps, line)) {
    std::uintptr_t lo = 0, hi = 0;
    char dash = 0;
    std::istringstream range(line);
    if (range >> std::hex >> lo >> dash >> hi && dash == '-') {
      inside = address >= lo && address < hi;
      continue;
    }
    if (inside && line.rfind("VmFlags:", 0) == 0) return line;
  }
  return "";
}

TEST(HugePageHeap, NothingIsMarkedUntilAsked) {
  const HugePageHeap heap = huge_page_heap();
  EXPECT_EQ(heap.bytes(), 0u);
  EXPECT_EQ(heap.note, "not asked");
}

TEST(HugePageHeap, TheHeapGrowsInsideTheMarkedSpan) {
  const HugePageHeap heap = reserve_huge_page_heap(64u << 20);
  if (heap.note == "not on this heap" || heap.note == "the kernel has no transparent huge pages")
    GTEST_SKIP() << heap.note;
  ASSERT_TRUE(heap.advised) << heap.note;
  EXPECT_GE(heap.bytes(), 60u << 20);
  EXPECT_EQ(heap.begin % (2u << 20), 0u) << "the span starts on a huge page";
  EXPECT_NE(mapping_flags(heap.begin).find(" hg"), std::string::npos) << "the kernel keeps the mark";

  // What the game allocates next comes from the span (the heap's free top starts a little
  // below it, at the old break), and freeing it does not hand the span back.
  constexpr std::size_t kSize = 8u << 20;
  std::unique_ptr<char[]> block(new char[kSize]);
  EXPECT_TRUE(heap.holds(block.get() + kSize - 1));
  block.reset();
  std::unique_ptr<char[]> second(new char[2 * kSize]);
  EXPECT_TRUE(heap.holds(second.get() + 2 * kSize - 1));

  // Once per process: a second call changes nothing.
  const HugePageHeap again = reserve_huge_page_heap(8u << 20);
  EXPECT_EQ(again.begin, heap.begin);
  EXPECT_EQ(again.end, heap.end);
  EXPECT_EQ(huge_page_heap().begin, heap.begin);
}

}  // namespace
}  // namespace zr
