#include "platform/services/heap.h"

#include <cstdlib>
#include <mutex>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZR_HEAP_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZR_HEAP_SANITIZED 1
#endif

// A sanitizer's runtime brings its own heap, which does not grow at the break.
#if defined(__GLIBC__) && !defined(ZR_HEAP_SANITIZED)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#define ZR_HEAP_AT_BREAK 1
#endif

namespace zr {

namespace {

constexpr std::uintptr_t kHugePage = 2u << 20;

#ifdef ZR_HEAP_AT_BREAK
HugePageHeap reserve(std::size_t bytes) {
  HugePageHeap out;
  // The C library's main heap grows at the program break, and blocks under its mmap threshold
  // come from there. With a top pad of `bytes`, one block larger than the free top grows the
  // heap by the whole span at once; freed space at the top is then kept, not handed back.
  constexpr std::size_t kBlock = 16u << 20;
  constexpr int kDefaultTopPad = 128 << 10;
  if (bytes > (1u << 30) || mallopt(M_MMAP_THRESHOLD, static_cast<int>(2 * kBlock)) == 0 ||
      mallopt(M_TRIM_THRESHOLD, -1) == 0 || mallopt(M_TOP_PAD, static_cast<int>(bytes)) == 0) {
    out.note = "the heap's settings were refused";
    return out;
  }
  auto* before = static_cast<char*>(sbrk(0));
  void* grow = std::malloc(kBlock);
  auto* after = static_cast<char*>(sbrk(0));
  std::free(grow);
  mallopt(M_TOP_PAD, kDefaultTopPad);
  const auto begin = (reinterpret_cast<std::uintptr_t>(before) + kHugePage - 1) & ~(kHugePage - 1);
  const auto end = reinterpret_cast<std::uintptr_t>(after) & ~(kHugePage - 1);
  if (!grow || end <= begin) {
    out.note = "the heap did not grow at its break";
    return out;
  }
  out.advised = madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE) == 0;
  if (!out.advised) {
    out.note = "the kernel has no transparent huge pages";
    return out;
  }
  out.begin = begin;
  out.end = end;
  return out;
}
#else
HugePageHeap reserve(std::size_t) {
  HugePageHeap out;
  out.note = "not on this heap";
  return out;
}
#endif

// Written once, by the first reserve_huge_page_heap (at start-up, on the main thread).
std::once_flag g_once;
HugePageHeap g_heap = [] {
  HugePageHeap h;
  h.note = "not asked";
  return h;
}();

}  // namespace

HugePageHeap reserve_huge_page_heap(std::size_t bytes) {
  std::call_once(g_once, [bytes] { g_heap = reserve(bytes); });
  return g_heap;
}

HugePageHeap huge_page_heap() { return g_heap; }

}  // namespace zr
